// Cards, the number panel and the main window's keys.
#include "lottery/Form1.h"

void Form1::Picture2_MouseDown(int, int, int, int, int) {}
void Form1::Label4_MouseDown(int, int, int, int, int) {}
void Form1::Text1_MouseDown(int, int, int, int, int) {}
void Form1::Command5_Click() {}
void Form1::Check1_Click(int) {}
void Form1::Command3_Click() {}
void Form1::Command4_Click() {}
void Form1::Command2_Click() {}
void Form1::Command1_Click() {}
void Form1::Picture2_KeyDown(int, int, int) {}
void Form1::Form_KeyDown(int, int) {}
void Form1::Text1_KeyDown(int, int, int) {}
void Form1::Command5_KeyDown(int, int) {}
void Form1::Command6_KeyDown(int, int) {}
void Form1::Command7_KeyDown(int, int) {}
void Form1::Command8_KeyDown(int, int) {}
void Form1::Picture3_KeyDown(int, int) {}
