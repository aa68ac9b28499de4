#pragma once
// The bonus race window.

#include <QWidget>

class Form4 : public QWidget {
    Q_OBJECT
public:
    explicit Form4(QWidget* parent = nullptr) : QWidget(parent) {}
    // Loads the window if it is not loaded and shows it.
    static void ShowForm();
};
