// Identifiers of the dialog templates and their controls, shared by the resource script and
// the dialog procedures.
#pragma once

#define IDD_PELLICOR_FIND 3001
#define IDD_PELLICOR_REPLACE 3002
#define IDD_PELLICOR_ABOUT 3003
#define IDD_PELLICOR_INTEGER 3004
#define IDD_PELLICOR_IMPORT 3005

// Find and Replace: their default button (查找关键字 / 查找下一个) is IDOK, 取消 is IDCANCEL.
#define IDC_FIND_TEXT 3101
#define IDC_MATCH_CASE 3102
#define IDC_WHOLE_WORD 3103
#define IDC_DIRECTION 3104
#define IDC_DIRECTION_GROUP 3105
#define IDC_REPLACEMENT 3106
#define IDC_IN_SELECTION 3107
#define IDC_REPLACE 3108
#define IDC_REPLACE_ALL 3109
#define IDC_FIND_LABEL 3110
#define IDC_REPLACEMENT_LABEL 3111

// About: the program's picture and its two texts; 确定 is IDOK.
#define IDC_ABOUT_ICON 3201
#define IDC_ABOUT_HEADING 3202
#define IDC_ABOUT_TEXT 3203

// The integer input box: prompt and number; 确定 IDOK, 取消 IDCANCEL.
#define IDC_INTEGER_PROMPT 3301
#define IDC_INTEGER_VALUE 3302

// The import dialog: its label, the text box and the byte-comments check box; 导入 IDOK,
// 取消 IDCANCEL.
#define IDC_IMPORT_LABEL 3401
#define IDC_IMPORT_TEXT 3402
#define IDC_IMPORT_BYTE_COMMENTS 3403
