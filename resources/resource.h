// Resource and control identifiers shared by the programs and their .rc files.
#pragma once

#define IDR_MAINFRAME 131
#define IDD_TAMBLOR_DIALOG 102
#define IDC_PROGRESS_LIST 1000
#define IDC_STATUS_TEXT 1001
#define IDD_MENU_DIALOG 130
