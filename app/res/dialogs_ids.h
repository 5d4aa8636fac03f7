// Resource ids of the tool dialogs (number words, add entry, conjugation, internet search,
// preferences), for the resource script and the code alike.
#ifndef SORVO_DIALOGS_IDS_H
#define SORVO_DIALOGS_IDS_H

// Number words (modeless).
#define IDD_QW_NUMBERS 1100
#define IDC_QW_NUMBER 1101         // the digits (QWNumberEdit)
#define IDC_QW_NUMBER_WORDS 1102   // the number in words, read-only
#define IDC_QW_NUMBER_LANGUAGE 1103
#define IDC_QW_NUMBER_HELP 1660    // the instructions

// Add entry (modal).
#define IDD_QW_ADD_ENTRY 1200
#define IDC_QW_ADD_KEYWORD_LABEL 1201
#define IDC_QW_ADD_KEYWORD 1202
#define IDC_QW_ADD_KEYWORD_POS 1203
#define IDC_QW_ADD_SECOND_LABEL 1204
#define IDC_QW_ADD_SECOND 1205
#define IDC_QW_ADD_SECOND_POS 1206

// Conjugation (modeless).
#define IDD_QW_CONJUGATION 1400
#define IDC_QW_VERB 1401
#define IDC_QW_CONJUGATION_LANGUAGE 1402
#define IDC_QW_FORMS 1403
#define IDC_QW_VERB_DETAILS 1404
#define IDC_QW_TENSE 1405
#define IDC_QW_VERB_SUGGESTIONS 1661

// Internet search (modal).
#define IDD_QW_INTERNET_SEARCH 1500
#define IDC_QW_SEARCH_EXPRESSION 1501
#define IDC_QW_SEARCH_CONTEXT 1502
#define IDC_QW_SEARCH_INTRO 1503
#define IDC_QW_SEARCH_HEADING 1504
#define IDC_QW_SEARCH_EXPRESSION_LABEL 1505
#define IDC_QW_SEARCH_CONTEXT_LABEL 1506
#define IDC_QW_SEARCH_LANGUAGE 1507
#define IDC_QW_SEARCH_LANGUAGE_LABEL 1508
#define IDC_QW_SEARCH_BUTTON 1509
#define IDC_QW_SEARCH_ADVICE_LABEL 1510
#define IDC_QW_SEARCH_ADVICE 1511

// Preferences (modal; the code places every control).
#define IDD_QW_PREFERENCES 1600
#define IDC_QW_HOTKEY_ENABLED 1601
#define IDC_QW_INTERFACE_LANGUAGE 1602
#define IDC_QW_HOTKEY_METHOD 1603
#define IDC_QW_MODULES 1605
#define IDC_QW_INTERFACE_LANGUAGE_LABEL 1607
#define IDC_QW_HOTKEY_GROUP 1608
#define IDC_QW_HOTKEY_METHOD_LABEL 1609
#define IDC_QW_MODULES_GROUP 1610
#define IDC_QW_HOTKEY_EXPLANATION 1611
#define IDC_QW_SHOW_HOTKEY 1612
#define IDC_QW_SKINNING_OFF 1613

#endif
