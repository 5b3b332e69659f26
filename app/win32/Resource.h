// Resource and control identifiers of t506.exe (shared by the .rc file and
// the sources).
#pragma once

#define IDI_T506 1

#define IDD_CONFIRM 100
#define IDC_CONFIRM_ICON 101
#define IDC_CONFIRM_TEXT 102
#define IDC_CONFIRM_FIRST_BUTTON 110  // and one after another

// Controls of the main window.
#define IDC_BUTTON1 1001
#define IDC_BUTTON2 1002
#define IDC_BUTTON3 1003
#define IDC_BUTTON4 1004
#define IDC_EDIT1 1010
#define IDC_TABCONTROL1 1011
#define IDC_STRINGGRID1 1012
#define IDC_STRINGGRID2 1013
#define IDC_SPLITTER1 1014
#define IDC_LABELM 1020
#define IDC_LABEL1 1021
#define IDC_LABEL2 1022
#define IDC_LABEL3 1023
#define IDC_PANEL1 1031
#define IDC_PANEL2 1032
#define IDC_PANEL3 1033
#define IDC_PANEL4 1034
#define IDC_PANEL5 1035
