// <windows.h> for the Win32 platform layer, made to live beside the editor's own names.
#pragma once

// The editor's key, mouse-flag and scroll-bar names are enumerators with the values Win32
// gives its macros; declaring them first keeps windows.h's macros from rewriting the enums.
#include "platform/keys.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <commdlg.h>
#include <imm.h>
#include <ole2.h>

// Function-like names the editor's classes use as member names. windows.h maps them to the
// A or W function; the Win32 layer calls the W functions by their full names instead.
#undef TextOut
#undef GetTextMetrics
#undef FindText
#undef ReplaceText
#undef DrawText
#undef GetObject
#undef LoadString
#undef CreateFile
#undef DeleteFile
#undef CopyFile
#undef MoveFile
#undef GetMessage
#undef PostMessage
#undef SendMessage
#undef GetClassName
#undef SetWindowText
#undef GetWindowText
#undef StartDoc
#undef CreateDC
#undef CreateFont
#undef PrintDlg
#undef ChooseFont
#undef GetCurrentTime
#undef Yield
