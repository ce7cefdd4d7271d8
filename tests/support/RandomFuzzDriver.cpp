// Runs a fuzz target without libFuzzer, from a fixed seed, so every run
// checks the same inputs:
//
//   target RUNS [-dict=FILE] [SEED_DIR_OR_FILE]...
//
// Without seeds it feeds RUNS pseudo-random inputs. With seeds it first
// feeds every seed as it is, then RUNS mutations of them: bytes flipped,
// inserted, erased or repeated, runs of another seed spliced in, little-
// endian integers set to edge values and dictionary tokens put in, a few at
// a time. Random bytes seldom get past a reader's first check; mutated
// seeds reach its element handlers and payloads as libFuzzer's do.
// A seed folder that is missing or empty, or a dictionary that does not
// read, fails the run: the inputs would reach nothing.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using Bytes = std::vector<uint8_t>;

// Mutants grow by a few bytes at a time; this keeps them near their seeds.
constexpr size_t kMaxMutantSize = 1 << 16;

bool ReadFile(const std::filesystem::path& path, Bytes& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Files of a folder, in name order so that runs repeat; or the one file.
bool ReadSeeds(const std::filesystem::path& where, std::vector<Bytes>& seeds) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_regular_file(where, ec)) {
        files.push_back(where);
    } else if (std::filesystem::is_directory(where, ec)) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(where, ec)) {
            if (entry.is_regular_file()) {
                files.push_back(entry.path());
            }
        }
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        Bytes bytes;
        if (!ReadFile(file, bytes)) {
            return false;
        }
        seeds.push_back(std::move(bytes));
    }
    return !files.empty();
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// libFuzzer's dictionary format: one quoted token a line, optionally named
// (name="token"), with \\, \" and \xNN escapes; '#' starts a comment line.
bool ReadDictionary(const std::string& path, std::vector<Bytes>& tokens) {
    std::ifstream in(path);
    if (!in) {
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        const size_t open = line.find('"');
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#' || open == std::string::npos) {
            continue;
        }
        const size_t close = line.rfind('"');
        if (close <= open) {
            return false;
        }
        Bytes token;
        for (size_t i = open + 1; i < close; ++i) {
            if (line[i] != '\\' || i + 1 >= close) {
                token.push_back(static_cast<uint8_t>(line[i]));
            } else if (line[i + 1] == 'x' && i + 3 < close && HexDigit(line[i + 2]) >= 0 &&
                       HexDigit(line[i + 3]) >= 0) {
                token.push_back(
                    static_cast<uint8_t>(HexDigit(line[i + 2]) * 16 + HexDigit(line[i + 3])));
                i += 3;
            } else {
                token.push_back(static_cast<uint8_t>(line[i + 1]));
                ++i;
            }
        }
        if (!token.empty()) {
            tokens.push_back(std::move(token));
        }
    }
    return !tokens.empty();
}

class Mutator {
public:
    Mutator(const std::vector<Bytes>& seeds, const std::vector<Bytes>& tokens)
        : seeds_(seeds), tokens_(tokens) {}

    Bytes Next() {
        Bytes b = seeds_[rng_() % seeds_.size()];
        const int steps = 1 + static_cast<int>(rng_() % 4);
        for (int i = 0; i < steps; ++i) {
            Mutate(b);
        }
        if (b.size() > kMaxMutantSize) {
            b.resize(kMaxMutantSize);
        }
        return b;
    }

    Bytes Random() {
        // Mostly short inputs, now and then a long one.
        Bytes b((++randoms_ % 100 == 0) ? rng_() % 70000 : rng_() % 256);
        for (auto& byte : b) {
            byte = static_cast<uint8_t>(rng_());
        }
        return b;
    }

private:
    size_t Pick(size_t n) { return n == 0 ? 0 : rng_() % n; }

    void Mutate(Bytes& b) {
        switch (rng_() % 8) {
            case 0:  // flip a bit
                if (!b.empty()) {
                    b[Pick(b.size())] ^= static_cast<uint8_t>(1u << (rng_() % 8));
                }
                break;
            case 1:  // a random byte
                if (!b.empty()) {
                    b[Pick(b.size())] = static_cast<uint8_t>(rng_());
                }
                break;
            case 2:  // insert a few random bytes
                b.insert(b.begin() + static_cast<long>(Pick(b.size() + 1)), 1 + rng_() % 4,
                         static_cast<uint8_t>(rng_()));
                break;
            case 3: {  // erase a run
                if (b.empty()) {
                    break;
                }
                const size_t at = Pick(b.size());
                const size_t n = 1 + Pick(std::min<size_t>(b.size() - at, 16));
                b.erase(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + n));
                break;
            }
            case 4: {  // repeat a run of itself somewhere else
                if (b.empty()) {
                    break;
                }
                const size_t at = Pick(b.size());
                const size_t n = 1 + Pick(std::min<size_t>(b.size() - at, 64));
                const Bytes run(b.begin() + static_cast<long>(at),
                                b.begin() + static_cast<long>(at + n));
                b.insert(b.begin() + static_cast<long>(Pick(b.size() + 1)), run.begin(), run.end());
                break;
            }
            case 5: {  // splice in a run of another seed
                const Bytes& other = seeds_[Pick(seeds_.size())];
                if (other.empty()) {
                    break;
                }
                const size_t at = Pick(other.size());
                const size_t n = 1 + Pick(std::min<size_t>(other.size() - at, 64));
                b.insert(b.begin() + static_cast<long>(Pick(b.size() + 1)),
                         other.begin() + static_cast<long>(at),
                         other.begin() + static_cast<long>(at + n));
                break;
            }
            case 6: {  // a little-endian edge value over 1, 2 or 4 bytes
                static const uint32_t kEdges[] = {0,    1,      0x51,       0x7F,       0x80,
                                                  0xFF, 0x7FFF, 0xFFFF,     0x7FFFFFFF, 0x80000000,
                                                  16,   17,     0xFFFFFFFF, 8000,       96000};
                const size_t width = size_t{1} << (rng_() % 3);
                if (b.size() < width) {
                    break;
                }
                uint32_t v = kEdges[Pick(std::size(kEdges))];
                if (rng_() % 4 == 0) {
                    v += static_cast<uint32_t>(rng_() % 5) - 2;
                }
                const size_t at = Pick(b.size() - width + 1);
                for (size_t i = 0; i < width; ++i) {
                    b[at + i] = static_cast<uint8_t>(v >> (8 * i));
                }
                break;
            }
            default: {  // a dictionary token, over the bytes there or between them
                if (tokens_.empty()) {
                    Mutate(b);
                    break;
                }
                const Bytes& token = tokens_[Pick(tokens_.size())];
                const size_t at = Pick(b.size() + 1);
                if (rng_() % 2 == 0 && at + token.size() <= b.size()) {
                    std::copy(token.begin(), token.end(), b.begin() + static_cast<long>(at));
                } else {
                    b.insert(b.begin() + static_cast<long>(at), token.begin(), token.end());
                }
                break;
            }
        }
    }

    const std::vector<Bytes>& seeds_;
    const std::vector<Bytes>& tokens_;
    std::mt19937 rng_{12345};
    long randoms_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    const long runs = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 10000;
    std::vector<Bytes> seeds;
    std::vector<Bytes> tokens;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("-dict=", 0) == 0) {
            if (!ReadDictionary(arg.substr(6), tokens)) {
                std::fprintf(stderr, "dictionary %s does not read\n", arg.c_str() + 6);
                return 1;
            }
        } else if (!ReadSeeds(arg, seeds)) {
            std::fprintf(stderr, "no seeds in %s\n", arg.c_str());
            return 1;
        }
    }
    Mutator mutator(seeds, tokens);
    for (const Bytes& seed : seeds) {
        LLVMFuzzerTestOneInput(seed.data(), seed.size());
    }
    for (long i = 0; i < runs; ++i) {
        const Bytes input = seeds.empty() ? mutator.Random() : mutator.Next();
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    std::printf("ran %zu seeds and %ld %s inputs\n", seeds.size(), runs,
                seeds.empty() ? "random" : "mutated");
    return 0;
}
