#include "platform/TextOutput.h"

#include <unistd.h>

#include "platform/WholeWrite.h"

namespace wayfarers {

void TextOutput::write(std::string_view text) {
    text_ += text;
    if (unbuffered_) flush();
}

void TextOutput::flush() {
    if (descriptor_ < 0) return;
    // When there is nowhere to write to any more, what is left is dropped.
    writeWhole(descriptor_, text_);
    text_.clear();
}

TextOutput& standardOutput() {
    static TextOutput output(STDOUT_FILENO, false);
    return output;
}

TextOutput& standardError() {
    static TextOutput error(STDERR_FILENO, true);
    return error;
}

}  // namespace wayfarers
