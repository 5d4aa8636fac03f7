// Resource ids of the layer's test program.
#pragma once

#define IDR_TEST_FRAME 500
#define IDR_TEST_TOOLBAR 128
#define IDD_EXCHANGE 600

#define ID_APP_ONLY 150
#define ID_FRAME_OVER_APP 100
#define ID_DOC_OVER_FRAME 300
#define ID_VIEW_MANUAL 11600
#define ID_HELP_TOPIC 9550
#define ID_NOBODY 999
#define ID_DOC_UPDATE 201
#define ID_FRAME_UPDATE 202

#define IDC_FORM_EDIT 1001
#define IDC_FORM_GO 1003

#define IDC_TEXT 1101
#define IDC_STATIC_TEXT 1102
#define IDC_CHECK 1103
#define IDC_LIST_COMBO 1104
#define IDC_EDIT_COMBO 1105
#define IDC_DIGITS 1106
#define IDC_LIMITED 1107
#define IDC_OTHER_END 129
