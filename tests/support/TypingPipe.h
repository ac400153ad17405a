// A pipe to type lines into: the plain mode reads its reading end as it reads standard input.
#pragma once

#include <unistd.h>

#include <string_view>

namespace wayfarers::testing {

class TypingPipe {
public:
    TypingPipe() { ok_ = ::pipe(ends_) == 0; }
    ~TypingPipe() {
        closeWriting();
        if (ok_) ::close(ends_[0]);
    }
    TypingPipe(const TypingPipe&) = delete;
    TypingPipe& operator=(const TypingPipe&) = delete;

    bool ok() const { return ok_; }
    int reading() const { return ends_[0]; }
    void type(std::string_view bytes) {
        std::size_t written = 0;
        while (ok_ && written < bytes.size()) {
            const ssize_t n = ::write(ends_[1], bytes.data() + written, bytes.size() - written);
            if (n <= 0) return;
            written += static_cast<std::size_t>(n);
        }
    }
    // The end of the input.
    void closeWriting() {
        if (ok_ && ends_[1] >= 0) ::close(ends_[1]);
        ends_[1] = -1;
    }

private:
    int ends_[2] = {-1, -1};
    bool ok_ = false;
};

}  // namespace wayfarers::testing
