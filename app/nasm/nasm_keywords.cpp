// The NASM keyword arrays. Entries are kept as written (upper-case registers and macros
// included); the record lower-cases them when keywords are case-insensitive.
#include "app/nasm/nasm_keywords.h"

#include <array>

namespace nasm {
namespace {

// Registers, in twelve arrays: 8-bit, 16-bit and segment, 32-bit, x87 stack, MMX, task,
// control, debug, descriptor tables, and the test registers in three arrays.
constexpr const char* kRegisters8[] = {
    "AH", "AL", "BH", "BL", "CH", "CL", "DH", "DL",
};

// Thirteen entries: the general 16-bit registers and IP, plus the segment registers CS, DS, ES and
// SS. They are listed alphabetically, and the order only sets the order in which they are added.
constexpr const char* kRegisters16[] = {
    "AX", "BP", "BX", "CS", "CX", "DI", "DS", "DX", "ES", "IP", "SI", "SP", "SS",
};

// Eleven entries: the 32-bit general registers and EIP, plus FS and GS. FS and GS sit here rather
// than with CS, DS, ES and SS in the 16-bit array.
constexpr const char* kRegisters32[] = {
    "EAX", "EBP", "EBX", "ECX", "EDI", "EDX", "EIP", "ESI", "ESP", "FS", "GS",
};

// Nine entries: bare "ST" and then "ST(0)" to "ST(7)". The parentheses are part of each word, so
// these words are not plain identifiers.
constexpr const char* kX87Stack[] = {
    "ST", "ST(0)", "ST(1)", "ST(2)", "ST(3)", "ST(4)", "ST(5)", "ST(6)", "ST(7)",
};

// Eight entries, MM0 to MM7, one word per register.
constexpr const char* kMmxRegisters[] = {
    "MM0", "MM1", "MM2", "MM3", "MM4", "MM5", "MM6", "MM7",
};

// A single entry. Words still gives it its own span, so the task register counts as one of the
// twelve register arrays.
constexpr const char* kTaskRegister[] = {
    "TR",
};

// Four entries: CR0 and CR2 to CR4. No CR1 appears here or in any other register array.
constexpr const char* kControlRegisters[] = {
    "CR0",
    "CR2",
    "CR3",
    "CR4",
};

// Eight entries, DR0 to DR7, one word per debug register.
constexpr const char* kDebugRegisters[] = {
    "DR0", "DR1", "DR2", "DR3", "DR4", "DR5", "DR6", "DR7",
};

// Three entries: the global, interrupt and local descriptor table registers.
constexpr const char* kDescriptorTables[] = {
    "GDTR",
    "IDTR",
    "LDTR",
};

// The first of the three test-register arrays. Together with the next two it holds TR1 to TR12,
// each exactly once.
constexpr const char* kTestRegisters67[] = {
    "TR6",
    "TR7",
};

// TR3 to TR5. These sit between the TR6/TR7 array and the array with the remaining test registers,
// which follows the kRegisterArrays order.
constexpr const char* kTestRegisters345[] = {
    "TR3",
    "TR4",
    "TR5",
};

// Seven entries: TR1, TR2 and TR8 to TR12. With the two arrays above, these complete TR1 to TR12.
constexpr const char* kTestRegistersOther[] = {
    "TR1", "TR2", "TR8", "TR9", "TR10", "TR11", "TR12",
};

// Instructions, in nine arrays: integer, x87, 386, 486, Pentium, Pentium Pro, MMX,
// undocumented, obsolete. rdtsc, rsm, feni and fdisi repeat inside the class.
constexpr const char* kIntegerInstructions[] = {
    "aaa",    "aad",    "aam",    "aas",   "adc",    "add",   "and",   "arpl",  "bound",  "call",
    "cbw",    "clc",    "cld",    "cli",   "clts",   "cmc",   "cmp",   "cmps",  "cmpsb",  "cmpsd",
    "cmpsw",  "cwd",    "daa",    "das",   "dec",    "div",   "enter", "esc",   "hlt",    "idiv",
    "imul",   "in",     "inc",    "ins",   "insb",   "insd",  "insw",  "int",   "into",   "iret",
    "iretd",  "ja",     "jae",    "jb",    "jbe",    "jc",    "jcxz",  "je",    "jecxz",  "jg",
    "jge",    "jl",     "jle",    "jmp",   "jna",    "jnae",  "jnb",   "jnbe",  "jnc",    "jne",
    "jng",    "jnge",   "jnl",    "jnle",  "jno",    "jnp",   "jns",   "jnz",   "jo",     "jpe",
    "jpo",    "js",     "jz",     "lahf",  "lar",    "lds",   "lea",   "leave", "les",    "lgdt",
    "lidt",   "lldt",   "lmsw",   "lock",  "lods",   "lodsb", "lodsd", "lodsw", "loop",   "loope",
    "loopne", "loopnz", "loopz",  "lsl",   "lss",    "ltr",   "mov",   "movs",  "movsb",  "movsd",
    "movsw",  "mul",    "neg",    "nop",   "not",    "or",    "out",   "outs",  "outsb",  "outsd",
    "outsw",  "pop",    "popa",   "popad", "popf",   "popfd", "push",  "pusha", "pushad", "pushf",
    "pushfd", "rcl",    "rcr",    "rep",   "repe",   "repne", "repnz", "repz",  "ret",    "retf",
    "retn",   "rol",    "ror",    "sahf",  "sal",    "sar",   "sbb",   "scas",  "scasb",  "scasd",
    "scasw",  "seta",   "setae",  "setb",  "setbe",  "setc",  "sete",  "setg",  "setge",  "setl",
    "setle",  "setna",  "setnae", "setnb", "setnbe", "setnc", "setne", "setng", "setnge", "setnl",
    "setnle", "setno",  "setnp",  "setns", "setnz",  "seto",  "setp",  "setpe", "setpo",  "sets",
    "setz",   "sgdt",   "shl",    "shr",   "sidt",   "sldt",  "smsw",  "stc",   "std",    "sti",
    "stos",   "stosb",  "stosd",  "stosw", "str",    "sub",   "test",  "verr",  "verw",   "wait",
    "xchg",   "xlat",   "xlatb",  "xor",
};

// Alphabetical x87 mnemonics, including the no-wait forms (fnclex, fninit, fnsave…) next to their
// waiting forms. feni and fdisi appear here and again in kObsoleteInstructions.
constexpr const char* kX87Instructions[] = {
    "f2xm1",   "fabs",   "fadd",   "faddp",   "fbld",   "fbstp",   "fchs",   "fclex",   "fcom",
    "fcomp",   "fcompp", "fcos",   "fdecstp", "fdisi",  "fdiv",    "fdivp",  "fdivr",   "fdivrp",
    "feni",    "ffree",  "fiadd",  "ficom",   "ficomp", "fidiv",   "fidivr", "fild",    "fimul",
    "fincstp", "finit",  "fist",   "fistp",   "fisub",  "fisubr",  "fld",    "fld1",    "fldcw",
    "fldenv",  "fldl2e", "fldl2t", "fldlg2",  "fldln2", "fldpi",   "fldz",   "fmul",    "fmulp",
    "fnclex",  "fndisi", "fneni",  "fninit",  "fnop",   "fnsave",  "fnstcw", "fnstenv", "fnstsw",
    "fpatan",  "fprem",  "fprem1", "fptan",   "frint2", "frndint", "frstor", "frstpm",  "fsave",
    "fscale",  "fsetpm", "fsin",   "fsincos", "fsqrt",  "fst",     "fstcw",  "fstenv",  "fstp",
    "fstsw",   "fsub",   "fsubp",  "fsubr",   "fsubrp", "ftst",    "fucom",  "fucomp",  "fucompp",
    "fwait",   "fxam",   "fxch",   "fxtract", "fyl2x",  "fyl2xp1",
};

// Fourteen 386 additions, among them the sign and zero extending moves and the double-precision
// shifts.
constexpr const char* k386Instructions[] = {
    "bsf",  "bsr", "bt",  "btc",   "btr",   "bts",  "cdq",
    "cwde", "lfs", "lgs", "movsx", "movzx", "shld", "shrd",
};

// Seven 486 additions. cpuid is listed here, not among the Pentium words.
constexpr const char* k486Instructions[] = {
    "bswap", "cmpxchg", "cpuid", "invd", "invlpg", "wbinvd", "xadd",
};

// Five words. rdtsc and rsm appear again in kUndocumentedInstructions, so both are added twice
// within the instruction class.
constexpr const char* kPentiumInstructions[] = {
    "cmpxchg8b", "rdmsr", "rdtsc", "rsm", "wrmsr",
};

// Only the stems cmov and fcmov are listed. No condition-suffixed form such as cmove appears in
// any array, unlike the full jcc and setcc families in kIntegerInstructions.
constexpr const char* kPentiumProInstructions[] = {
    "cmov",
    "fcmov",
    "fcomi",
    "rdpmc",
};

// MMX mnemonics, mostly alphabetical. All of them are lower case, so they match as written when
// keywords are case-sensitive.
constexpr const char* kMmxInstructions[] = {
    "emms",      "movd",      "movq",      "packssdw", "packsswb",  "paddb",     "paddd",
    "paddsb",    "paddsw",    "paddusb",   "paddusw",  "paddw",     "pand",      "pandn",
    "pcmpeqb",   "pcmpeqd",   "pcmpeqw",   "pcmpgtb",  "pcmpgtd",   "pcmpgtw",   "pmaddwd",
    "pmulhw",    "pmullw",    "por",       "psrad",    "psraw",     "psrld",     "psrlq",
    "psrlw",     "pssld",     "psslq",     "psslw",    "psubb",     "psubd",     "psubsb",
    "psubsw",    "psubusb",   "psubusw",   "psubw",    "punpckhbw", "punpckhdq", "punpckhwd",
    "punpcklbw", "punpckldq", "punpcklwd", "pxor",
};

// Ten words. rdtsc and rsm repeat the Pentium array, and salc and setalc are both listed as
// separate words.
constexpr const char* kUndocumentedInstructions[] = {
    "icebp", "loadall", "rdtsc", "rsm", "salc", "saveall", "setalc", "smi", "smsd", "umov",
};

// Six words. The first two repeat x87 entries, and the other four appear in no other array.
constexpr const char* kObsoleteInstructions[] = {
    "feni", "fdisi", "frinear", "frichop", "ibts", "xbts",
};

// Directives and preprocessor words, in two arrays. and, not, or, shl, shr and xor repeat
// the instructions: added later, they end up here.
constexpr const char* kDirectives[] = {
    "$",          "%bin",      "%conds",     "%cref",     "%crefall",   "%crefuref", "%ctls",
    "%depth",     "%linum",    "%list",      "%macs",     "%newpage",   "%noconds",  "%nocref",
    "%noctls",    "%noincl",   "%nolist",    "%nomacs",   "%nosyms",    "%notrunc",  "%out",
    "%pagesize",  "%pcnt",     "%poplctl",   "%pushlctl", "%subttl",    "%syms",     "%tabsize",
    "%text",      "%title",    "%trunc",     ".186",      ".286",       ".286p",     ".287",
    ".386",       ".386p",     ".387",       ".8086",     ".8087",      ".alpha",    ".code",
    ".const",     ".cref",     ".data",      ".data?",    ".err",       ".err1",     ".err2",
    ".errb",      ".errdef",   ".errdif",    ".errdifi",  ".erre",      ".erridn",   ".erridni",
    ".errnb",     ".errndef",  ".errnz",     ".fardata",  ".fardata?",  ".lall",     ".lfcond",
    ".list",      ".model",    ".public",    ".radix",    ".sall",      ".seq",      ".sfcond",
    ".stack",     ".tfcond",   ".type",      ".xall",     ".xcref",     ".xlist",    "??date",
    "??filename", "??time",    "??version",  "@code",     "@codesize",  "@cpu",      "@curseg",
    "@data",      "@datasize", "@fardata",   "@fardata?", "@filename",  "@model",    "@startup",
    "@wordsize",  "align",     "and",        "arg",       "assume",     "byte",      "byte ptr",
    "catstr",     "codeptr",   "codeseg",    "comm",      "comment",    "const",     "dataptr",
    "dataseg",    "db",        "dd",         "df",        "dosseg",     "dq",        "dt",
    "dup",        "dw",        "dword",      "dword ptr", "else",       "elseif",    "elseif1",
    "elseif2",    "elseifb",   "elseifdef",  "elseifdif", "elseifdifi", "elseife",   "elseifidn",
    "elseifidni", "elseifnb",  "elseifndef", "emul",      "end",        "endif",     "endm",
    "endp",       "ends",      "eq",         "equ",       "err",        "errif",     "errif1",
    "errif2",     "errifb",    "errifdef",   "errifdif",  "errifdifi",  "errife",    "errifidn",
    "errifidni",  "errifnb",   "errifndef",  "even",      "evendata",   "exitm",     "extrn",
    "far",        "far ptr",   "fword",      "fword ptr", "ge",         "global",    "group",
    "gt",         "high",      "ideal",      "if",        "if1",        "if2",       "ifb",
    "ifdef",      "ifdif",     "ifdifi",     "ife",       "ifidn",      "ifidni",    "ifnb",
    "ifndef",     "include",   "includelib", "instr",     "irp",        "irpc",      "jumps",
    "label",      "large",     "le",         "length",    "local",      "low",       "lt",
    "macro",      "mask",      "masm",       "masm51",    "mod",        "multerrs",  "name",
    "ne",         "near",      "near ptr",   "noemul",    "nojumps",    "nolocals",  "nomasm51",
    "not",        "nowarn",    "offset",     "or",        "org",        "p186",      "p286",
    "p286n",      "p287",      "p386",       "p386n",     "p387",       "p8086",     "p8087",
    "page",       "pno87",     "proc",       "ptr",       "public",     "purge",     "pword",
    "pword ptr",  "quirks",    "qword",      "qword ptr", "record",     "rept",      "seg",
    "segment",    "shl",       "short",      "shr",       "size",       "sizestr",   "small",
    "stack",      "struc",     "substr",     "subttl",    "symtype",    "tbyte",     "tbyte ptr",
    "this",       "title",     "type",       "udataseg",  "ufardata",   "union",     "unknown",
    "uses",       "width",     "word",       "word ptr",  "xor",
};

// Not sorted. It mixes %-directives with data-reservation words (resb…rest, times, incbin),
// section and linkage words, and upper-case __NAME__ symbols.
constexpr const char* kNasmPreprocessor[] = {
    "%macro",         "%endmacro",      "%endm",     "%include", "%if",
    "%else",          "%endif",         "%elif",     "%ifdef",   "%ifndef",
    "%ifctx",         "%ifnctx",        "%ifidn",    "%ifidni",  "%ifid",
    "%ifnum",         "%ifstr",         "%ifnstr",   "%ifnnum",  "%ifnid",
    "%elifnid",       "%elifnstr",      "%elifnnum", "%elifstr", "%elifid",
    "%elifnum",       "%error",         "%rep",      "%repl",    "%assign",
    "%endrep",        "%push",          "%pop",      "incbin",   "times",
    "resb",           "resw",           "resd",      "resq",     "rest",
    "__NASM_MAJOR__", "__NASM_MINOR__", "__FILE__",  "__LINE__", "__NASMDEFSEG",
    "__SECT__",       "struc",          "endstruc",  "at",       "istruc",
    "iend",           "alignb",         "bits",      "section",  "absolute",
    "extern",         "common",         "import",    "export",
};

// N is deduced from the array reference, so each span gets the exact entry count without sizeof
// arithmetic. A decayed pointer would not bind here.
template <size_t N>
constexpr std::span<const char* const> Words(const char* const (&array)[N]) {
    // The span points at the static array itself, so the words stay valid for the whole program.
    return std::span<const char* const>(array, N);
}

// Test registers come in three arrays: 6 and 7, then 3 to 5, then the rest.
const std::array<std::span<const char* const>, 12> kRegisterArrays = {
    Words(kRegisters8),       Words(kRegisters16),      Words(kRegisters32),
    Words(kX87Stack),         Words(kMmxRegisters),     Words(kTaskRegister),
    Words(kControlRegisters), Words(kDebugRegisters),   Words(kDescriptorTables),
    Words(kTestRegisters67),  Words(kTestRegisters345), Words(kTestRegistersOther),
};

// The 9 in the type must match the initializer count. Too many initializers fail to compile. Too
// few would leave trailing spans empty, and those would add no words.
const std::array<std::span<const char* const>, 9> kInstructionArrays = {
    Words(kIntegerInstructions), Words(kX87Instructions),          Words(k386Instructions),
    Words(k486Instructions),     Words(kPentiumInstructions),      Words(kPentiumProInstructions),
    Words(kMmxInstructions),     Words(kUndocumentedInstructions), Words(kObsoleteInstructions),
};

// Two spans: the general directive words first, then the preprocessor array, so the shared "struc"
// is added twice to this class.
const std::array<std::span<const char* const>, 2> kDirectiveArrays = {
    Words(kDirectives),
    Words(kNasmPreprocessor),
};

// The double braces initialize std::array's inner C array. Each entry's arrays span refers to one
// of the static std::arrays above, so the classes never dangle. The names are UTF-8 literals shown
// to the user.
const std::array<KeywordClassWords, 3> kClasses = {{
    {"Intel x86 和 x87寄存器名称", 0xFF0000, kRegisterArrays},  // blue
    {"Intel x86 和 x87 指令集", 0x0000FF, kInstructionArrays},  // red
    {"伪指令与预处理", 0x808000, kDirectiveArrays},             // teal
}};

}  // namespace

// Hands out the three classes in registers, instructions, directives order. That order is the
// order in which they are added.
std::span<const KeywordClassWords> NasmKeywordClasses() {
    // std::array converts implicitly to a span over all three elements. No copy is made, and the
    // storage is static.
    return kClasses;
}

}  // namespace nasm
