// Resource ids of Sorvo.exe.
#ifndef SORVO_RESOURCE_H
#define SORVO_RESOURCE_H

#define IDR_MAINFRAME 500     // the program icon, and later the frame's menu and accelerators
#define IDS_PRODUCT_NAME 8001 // "Sorvo": window title, application name, registry key

#endif
