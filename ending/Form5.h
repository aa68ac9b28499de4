#pragma once
// The ending screen.

#include <QWidget>

class Form5 : public QWidget {
    Q_OBJECT
public:
    explicit Form5(QWidget* parent = nullptr) : QWidget(parent) {}
    // Loads the window if it is not loaded and shows it.
    static void ShowForm();
};
