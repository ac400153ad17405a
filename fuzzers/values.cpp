// The cutting rule shared by typed answers and data files: ValueReader over any bytes, and
// cutAnswer on the whole input and on each of its lines.
#include <cstdlib>
#include <string>

#include "base/FixedText.h"
#include "base/Values.h"

using namespace wayfarers;

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

void readEverything(const std::string& content, unsigned pattern) {
    ValueReader reader(content);
    std::size_t reads = 0;
    // Every read takes something; the reader must reach its end in at most one read per byte.
    while (!reader.atEnd()) {
        check(++reads <= content.size() + 1);
        bool read = false;
        switch ((pattern >> (reads % 8) * 2) & 3u) {
            case 0: {
                std::string text;
                read = reader.readText(text);
                check(text.size() <= content.size());
                break;
            }
            case 1: {
                int16_t n = 0;
                read = reader.read(n);
                break;
            }
            case 2: {
                int32_t n = 0;
                read = reader.read(n);
                break;
            }
            default: {
                FixedText<8> text;
                read = reader.read(text);
                check(text.str().size() <= 8);
                break;
            }
        }
        check(read);
        check(reader.lastRaw().size() <= content.size());
    }
    std::string after = "unchanged";
    check(!reader.readText(after));
    check(after == "unchanged");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string content(reinterpret_cast<const char*>(data), size);
    readEverything(content, size > 0 ? data[0] * 0x01010101u : 0u);

    const std::string whole = cutAnswer(content);
    check(whole.size() <= content.size());
    std::size_t start = 0;
    while (start <= content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string::npos) end = content.size();
        const std::string answer = cutAnswer(std::string_view(content).substr(start, end - start));
        check(answer.size() <= end - start);
        start = end + 1;
    }
    return 0;
}
