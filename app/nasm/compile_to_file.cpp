// Compile to a binary file: build in file mode, then the success message with the quoted path.
#include "app/nasm/compile_to_file.h"

#include "app/nasm/build_messages.h"
#include "app/nasm/nasm_build.h"

namespace nasm {

const char kCompileToFileTitle[] = "请选择或输入要编译到二进制文件";
const char kCompileToFileFilter[] = "二进制数据文件(*.bin);;所有文件(*.*)";
const char kCompileToFileInitialName[] = "*.bin";

bool CompileToFile(NasmBuilder& builder, BuildMessages& messages, const std::string& path) {
    std::string quoted = path;
    if (!builder.BuildWithNasm(quoted, BuildMode::File)) return false;
    messages.ShowInformation("编译到文件" + quoted + "成功！");
    return true;
}

}  // namespace nasm
