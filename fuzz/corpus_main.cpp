// Runs a fuzz target's entry point over files and folders of inputs, without
// libFuzzer, so the committed corpus is part of the ordinary test run.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

// Gathers the argument paths into one sorted list, then reads each file whole and passes its bytes
// to the linked target. The target's return value is ignored: a failed check ends the process
// there, so the final count prints only when every input got through.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i) {
        std::filesystem::path p(argv[i]);
        if (std::filesystem::is_directory(p)) {
            // Not recursive: files in subfolders are left out.
            for (const auto& e : std::filesystem::directory_iterator(p)) {
                if (e.is_regular_file()) {
                    inputs.push_back(e.path());
                }
            }
        } else {
            inputs.push_back(p);
        }
    }
    // Directory iteration order is unspecified; sorting makes runs repeatable.
    std::sort(inputs.begin(), inputs.end());
    // An empty folder fails instead of passing with nothing run.
    if (inputs.empty()) {
        std::cerr << "no inputs\n";
        return 1;
    }
    for (const auto& p : inputs) {
        std::ifstream in(p, std::ios::binary);
        if (!in) {
            std::cerr << "cannot read " << p << "\n";
            return 1;
        }
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
        // An empty file arrives as size 0, possibly with a null pointer.
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    std::cout << inputs.size() << " inputs run\n";
    return 0;
}
