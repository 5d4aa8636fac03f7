// Command and string ids of the bar tests' resources.
#ifndef SORVO_SKIN_TESTS_BARS_WIN_BARSIDS_H
#define SORVO_SKIN_TESTS_BARS_WIN_BARSIDS_H

#define IDS_BACK 101
#define IDS_NO_NEWLINE 102
#define IDS_MISSING 103

#endif
