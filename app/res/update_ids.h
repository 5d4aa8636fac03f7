// Resource ids of the update client's dialogs and texts, for the resource script and the code.
#ifndef SORVO_UPDATE_IDS_H
#define SORVO_UPDATE_IDS_H

// The progress dialog (modeless).
#define IDD_QW_PROGRESS 2000
#define IDC_QW_PROGRESS_BAR 2001
#define IDC_QW_PROGRESS_LABEL 2002

// The module download dialog.
#define IDD_QW_MODULE_DOWNLOAD 2200
#define IDC_QW_MODULE_LIST 2201
#define IDC_QW_MODULE_INSTRUCTION 2202

// Language-independent strings: the server's paths, the server used when none is set.
#define IDS_QW_VERSION_FILE_RELEASE 9008
#define IDS_QW_VERSION_FILE_BETA 9009
#define IDS_QW_VERSION_FILE_ALPHA 9010
#define IDS_QW_UPDATE_SERVER_DEFAULT 9011
#define IDS_QW_MODULE_LIST 9012

// Localized texts (English ids; +1 .. +5 the other interface languages).
#define IDS_QW_MODULE_LIST_UNAVAILABLE 13300
#define IDS_QW_UPDATE_AVAILABLE 13310
#define IDS_QW_UP_TO_DATE 13320
#define IDS_QW_DOWNLOAD_BUTTON 13330
#define IDS_QW_MODULE_INSTRUCTION 13350
#define IDS_QW_MODULE_COLUMN 13360
#define IDS_QW_SIZE_COLUMN 13370
#define IDS_QW_STATUS_COLUMN 13380
#define IDS_QW_ALREADY_UP_TO_DATE 13500
#define IDS_QW_CONTACTING_SERVER 13510
#define IDS_QW_DOWNLOADING_FILE 13520
#define IDS_QW_DOWNLOADING_UPDATE 13530
#define IDS_QW_TROUBLE_DOWNLOADING 13540
#define IDS_QW_CHECK_FAILED 13650  // <SERVER>: the update server's address
#define IDS_QW_TROUBLE_INSTALLING 13600
#define IDS_QW_NO_DOWNLOAD_FOLDER 13660
#define IDS_QW_INSTALLING_FILE 13690

#endif
