// Resource ids of the program's message box (dialog template 2100), for the resource script and
// the code alike.
#ifndef SORVO_MESSAGEBOX_IDS_H
#define SORVO_MESSAGEBOX_IDS_H

#define IDD_QW_MESSAGEBOX 2100
#define IDC_QW_MESSAGE 2101     // the message (a static text)
#define IDC_QW_MIDDLE_BUTTON 129 // the middle button; 1 (IDOK) and 2 (IDCANCEL) are the others

#endif
