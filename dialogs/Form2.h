#pragma once
// The settings dialog.

#include <QWidget>

class Form2 : public QWidget {
    Q_OBJECT
public:
    explicit Form2(QWidget* parent = nullptr) : QWidget(parent) {}
    // Loads the window if it is not loaded and shows it.
    static void ShowForm();
};
