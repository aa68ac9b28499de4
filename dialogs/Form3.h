#pragma once
// The history window.

#include <QWidget>

class Form3 : public QWidget {
    Q_OBJECT
public:
    explicit Form3(QWidget* parent = nullptr) : QWidget(parent) {}
    // Loads the window if it is not loaded and shows it.
    static void ShowForm();
};
