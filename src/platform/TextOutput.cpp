#include "platform/TextOutput.h"

#include <unistd.h>

#include <cerrno>

namespace wayfarers {

void TextOutput::write(std::string_view text) {
    text_ += text;
    if (unbuffered_) flush();
}

void TextOutput::flush() {
    if (descriptor_ < 0) return;
    std::size_t written = 0;
    while (written < text_.size()) {
        const ssize_t n = ::write(descriptor_, text_.data() + written, text_.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // nowhere to write to any more: what is left is dropped
        written += static_cast<std::size_t>(n);
    }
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
