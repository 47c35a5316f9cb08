// A small NASM-like language definition for trying the editor view by hand.
#pragma once

class EditInfo;

void FillSampleNasmLanguage(EditInfo& info);
