// rc16: compiles a resource script into a 16-bit .res file, lists a .res file,
// or turns one into C++ source for embedding.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "corvane/kernel/savefile.h"
#include "corvane/rc16/compiler.h"
#include "corvane/rc16/dump.h"
#include "corvane/rc16/embed.h"
#include "corvane/rc16/preprocessor.h"

namespace {

using namespace corvane::rc16;
using corvane::kernel::FileSave;
using corvane::kernel::SaveRefusal;

constexpr const char* kUsage =
    "usage: rc16 [-I DIR]... [-D NAME[=VALUE]]... [--depfile FILE] -o OUT.res IN.rc\n"
    "       rc16 --dump FILE.res\n"
    "       rc16 --embed FILE.res -o OUT.cpp\n";

int usage_error(const std::string& message) {
    std::cerr << "rc16: error: " << message << "\n" << kUsage;
    return 2;
}

// Replaces the target whole (a reader never sees half a file), keeping its
// mode and owner; a read-only target, one that is not a regular file and one
// whose owner cannot be kept are refused and left as they were.
bool write_atomically(const std::string& path, const std::string& contents) {
    FileSave save(path);
    if (save.write(contents) && save.commit())
        return true;
    std::cerr << "rc16: error: cannot write " << path << ": ";
    switch (save.refusal()) {
    case SaveRefusal::ReadOnly:
        std::cerr << "the file is read-only\n";
        break;
    case SaveRefusal::NotRegular:
        std::cerr << "not a regular file\n";
        break;
    case SaveRefusal::OwnerNotKept:
        std::cerr << "the file belongs to another user, who would no longer own it\n";
        break;
    default:
        std::cerr << std::strerror(save.error()) << "\n";
        break;
    }
    return false;
}

// A failed build leaves no stale output behind, but only a file the build
// could have replaced is removed.
void remove_stale(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0222) != 0 &&
        ::access(path.c_str(), W_OK) == 0)
        std::remove(path.c_str());
}

std::string make_escape(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == ' ' || c == '#' || c == '\\')
            out += '\\';
        if (c == '$')
            out += '$';
        out += c;
    }
    return out;
}

bool read_whole(const std::string& path, std::vector<std::uint8_t>& bytes) {
    DiskFileSystem disk;
    FileSystem::Result r = disk.read(path, kMaxTotalInput);
    if (r.status == FileSystem::Status::Ok) {
        bytes = std::move(r.bytes);
        return true;
    }
    const char* why = r.status == FileSystem::Status::Missing    ? "no such file"
                      : r.status == FileSystem::Status::TooLarge ? "file is too large"
                                                                 : "not a regular file";
    std::cerr << "rc16: error: cannot read " << path << ": " << why << "\n";
    return false;
}

int dump(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (!read_whole(path, bytes))
        return 1;
    std::string error;
    bool ok = dump_res(bytes, std::cout, error);
    std::cout.flush();
    if (!ok) {
        std::cerr << path << ": error: damaged at " << error << "\n";
        return 1;
    }
    return 0;
}

int embed(const std::string& res_path, const std::string& out_path) {
    std::vector<std::uint8_t> bytes;
    if (!read_whole(res_path, bytes))
        return 1;
    std::ostringstream source;
    write_embedded_source(bytes, source);
    return write_atomically(out_path, source.str()) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    CompileOptions options;
    std::string output;
    std::string depfile;
    std::string input;
    std::string dump_path;
    std::string embed_path;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const std::string& flag) -> std::string {
            if (a.size() > flag.size() && flag.size() == 2)
                return a.substr(2);
            if (i + 1 >= args.size())
                throw std::invalid_argument(flag + " needs a value");
            return args[++i];
        };
        try {
            if (a == "-h" || a == "--help") {
                std::cout << kUsage;
                return 0;
            } else if (a.rfind("-I", 0) == 0) {
                options.include_dirs.push_back(value("-I"));
            } else if (a.rfind("-D", 0) == 0) {
                std::string d = value("-D");
                std::size_t eq = d.find('=');
                if (eq == std::string::npos)
                    options.defines.emplace_back(d, "1");
                else
                    options.defines.emplace_back(d.substr(0, eq), d.substr(eq + 1));
            } else if (a.rfind("-o", 0) == 0) {
                output = value("-o");
            } else if (a == "--depfile") {
                depfile = value("--depfile");
            } else if (a == "--dump") {
                dump_path = value("--dump");
            } else if (a == "--embed") {
                embed_path = value("--embed");
            } else if (!a.empty() && a[0] == '-') {
                return usage_error("unknown option '" + a + "'");
            } else if (input.empty()) {
                input = a;
            } else {
                return usage_error("more than one input file");
            }
        } catch (const std::invalid_argument& e) {
            return usage_error(e.what());
        }
    }
    if (!dump_path.empty())
        return input.empty() && output.empty() ? dump(dump_path)
                                               : usage_error("--dump takes only the .res file");
    if (!embed_path.empty()) {
        if (output.empty() || !input.empty())
            return usage_error("--embed needs -o OUT.cpp and no other input");
        return embed(embed_path, output);
    }
    if (input.empty() || output.empty())
        return usage_error("an input file and -o OUT.res are needed");

    DiskFileSystem disk;
    CompileResult result;
    try {
        result = compile(input, disk, options);
    } catch (const CompileError& e) {
        std::cerr << e.what() << "\n";
        remove_stale(output);
        return 1;
    }
    if (!write_atomically(output, std::string(result.res.begin(), result.res.end())))
        return 1;
    if (!depfile.empty()) {
        std::string rule = make_escape(output) + ":";
        for (const std::string& dep : result.dependencies)
            rule += " \\\n  " + make_escape(dep);
        if (!write_atomically(depfile, rule + "\n"))
            return 1;
    }
    return 0;
}
