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

// The modeless 试运行 window: the argument count, eight rows of kind, value and complaint
// (ids from the first row's, one apart per row), the mode, the buttons (关闭 is IDCANCEL), the
// register and stack lists and the report.
#define IDD_PELLICOR_TRIAL_RUN 3006
#define IDC_TRIAL_COUNT 3501
#define IDC_TRIAL_FUNCTION 3502
#define IDC_TRIAL_SUBROUTINE 3503
#define IDC_TRIAL_RUN 3504
#define IDC_TRIAL_STEP 3505
#define IDC_TRIAL_STEP_OVER 3506
#define IDC_TRIAL_RUN_TO_CURSOR 3507
#define IDC_TRIAL_RUN_TO_END 3508
#define IDC_TRIAL_RESET 3509
#define IDC_TRIAL_REGISTERS 3510
#define IDC_TRIAL_STACK 3511
#define IDC_TRIAL_REPORT 3512
#define IDC_TRIAL_COUNT_LABEL 3513
#define IDC_TRIAL_MODE_LABEL 3514
#define IDC_TRIAL_ARGUMENTS_GROUP 3515
#define IDC_TRIAL_STOP 3516
#define IDC_TRIAL_LABEL_1 3520
#define IDC_TRIAL_TYPE_1 3530
#define IDC_TRIAL_VALUE_1 3540
#define IDC_TRIAL_ERROR_1 3550
