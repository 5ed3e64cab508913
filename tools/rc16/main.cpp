// rc16: compiles a resource script into a 16-bit .res file, lists a .res file,
// or turns one into C++ source for embedding.
#include <cctype>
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

constexpr const char* kVersion = "rc16 1.1\n";

constexpr const char* kUsage =
    "usage: rc16 [OPTION]... -o OUT.res IN.rc\n"
    "       rc16 --dump FILE.res\n"
    "       rc16 --embed FILE.res -o OUT.cpp\n"
    "Options (a '/' may stand for the '-' of the one-letter forms, as in /fo and /i):\n"
    "  -o FILE, -fo FILE   write the .res image to FILE ('-': standard output)\n"
    "  -r                  compile to a .res file (the only thing rc16 does)\n"
    "  -I DIR, -i DIR      search DIR for includes, after the including file's folder;\n"
    "                      then the folders of the INCLUDE variable (';' or ':' between)\n"
    "  -D NAME[=VALUE], -d NAME[=VALUE]\n"
    "                      define a macro (VALUE 1 when left out)\n"
    "  -W error, -Werror   stop at the first warning\n"
    "  -v                  name each file read and what is written\n"
    "  --depfile FILE      write the dependencies as a make rule\n"
    "  --help, --version\n";

// Returns 2 for a bad command line, while failed reads, compiles and writes return 1, so a calling
// script can tell misuse from a failed build. Message and usage text go to standard error and so
// stay out of an image sent to '-'.
int usage_error(const std::string& message) {
    std::cerr << "rc16: error: " << message << "\n" << kUsage;
    return 2;
}

// Replaces the target whole (a reader never sees half a file), keeping its
// mode and owner; a read-only target, one that is not a regular file and one
// whose owner cannot be kept are refused and left as they were.
bool write_atomically(const std::string& path, const std::string& contents) {
    FileSave save(path);
    // commit() runs only after a complete write(). If either step fails, the switch below names
    // the refusal, or falls back to the system error number for a failure that has no text of its
    // own.
    if (save.write(contents) && save.commit()) {
        return true;
    }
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
    // lstat() looks at the link itself, so a symbolic link or a device is not a regular file here
    // and stays. The mode bits are tested as well as access() because access() grants root write
    // permission even on a file marked read-only.
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0222) != 0 &&
        ::access(path.c_str(), W_OK) == 0) {
        std::remove(path.c_str());
    }
}

std::string make_escape(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == ' ' || c == '#' || c == '\\') {
            out += '\\';
        }
        if (c == '$') {
            out += '$';
        }
        out += c;
    }
    return out;
}

// Fills `bytes` only on success; on failure it prints the reason itself, so callers just return 1.
// The size limit is the one the preprocessor sets for all its input together.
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
    if (!read_whole(path, bytes)) {
        return 1;
    }
    std::string error;
    bool ok = dump_res(bytes, std::cout, error);
    // The listing must be out before the error text is written to the other stream, or the two
    // could appear in the wrong order on a terminal.
    std::cout.flush();
    if (!ok) {
        std::cerr << path << ": error: damaged at " << error << "\n";
        return 1;
    }
    return 0;
}

int embed(const std::string& res_path, const std::string& out_path) {
    std::vector<std::uint8_t> bytes;
    if (!read_whole(res_path, bytes)) {
        return 1;
    }
    // The source is built in memory first, so the target is touched only once the whole text
    // exists.
    std::ostringstream source;
    write_embedded_source(bytes, source);
    return write_atomically(out_path, source.str()) ? 0 : 1;
}

// A classic option written with '/' ("/fo", "/i", "/d", "/r", "/v") as its '-'
// form; any other argument, a path such as /tmp/x.rc, stays as it is.
std::string dash_form(const std::string& a) {
    if (a.size() < 2 || a[0] != '/') {
        return a;
    }
    std::string lower = a;
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    struct stat info {};
    // An argument that names something existing on disk stays a path, even if it looks like an
    // option: with a file /data present, "/data" is not read as "-d" with the value "ata".
    if (::stat(a.c_str(), &info) == 0) {
        return a;
    }
    // A second '/' marks a path, so only arguments without one are rewritten. The letters of the
    // flag become lower case but the value keeps its own: "/FOOut.res" gives "-foOut.res".
    for (std::string_view flag : {"/fo", "/i", "/d"}) {
        if (lower.starts_with(flag) && a.find('/', 1) == std::string::npos) {
            return "-" + lower.substr(1, flag.size() - 1) + a.substr(flag.size());
        }
    }
    if (lower == "/r" || lower == "/v" || lower == "/?") {
        return "-" + lower.substr(1);
    }
    return a;
}

// Splits INCLUDE at each ';' or ':' and drops empty pieces, so "a;;b:c" gives a, b and c. An unset
// variable gives an empty list.
std::vector<std::string> include_variable() {
    std::vector<std::string> dirs;
    const char* value = std::getenv("INCLUDE");
    std::string rest = value ? value : "";
    while (!rest.empty()) {
        std::size_t end = rest.find_first_of(";:");
        std::string dir = rest.substr(0, end);
        if (!dir.empty()) {
            dirs.push_back(dir);
        }
        rest = end == std::string::npos ? "" : rest.substr(end + 1);
    }
    return dirs;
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
    bool verbose = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string a = dash_form(args[i]);
        // The value attached ("-Idir", "-foOUT") or in the next argument.
        auto value = [&](const std::string& flag) -> std::string {
            // Long options never take an attached value: the second '-' in `flag` sends them to
            // the next argument.
            if (a.size() > flag.size() && flag[1] != '-') {
                return a.substr(flag.size());
            }
            if (i + 1 >= args.size()) {
                throw std::invalid_argument(flag + " needs a value");
            }
            // Moves the main loop past the value. It is taken from `args` and not from
            // dash_form(), so a path after "-o" is never rewritten as an option.
            return args[++i];
        };
        // Tests a prefix, so that attached values match too. Options without a value are compared
        // whole instead, which makes "-verbose" an unknown option.
        auto is = [&](const std::string& flag) { return a.rfind(flag, 0) == 0; };
        try {
            if (a == "-h" || a == "--help" || a == "-?") {
                std::cout << kUsage;
                return 0;
            } else if (a == "--version") {
                std::cout << kVersion;
                return 0;
            } else if (a == "-r") {
            } else if (a == "-v") {
                verbose = true;
            } else if (a == "-Werror" || a == "-W") {
                // "-W" alone consumes the next argument, which must be "error"; "-Werror" has the
                // word built in and consumes nothing.
                if (a == "-W" && value("-W") != "error") {
                    return usage_error("-W takes 'error'");
                }
                options.warnings_as_errors = true;
            } else if (is("-fo")) {
                output = value("-fo");
            } else if (is("-I") || is("-i")) {
                options.include_dirs.push_back(value(a.substr(0, 2)));
            } else if (is("-D") || is("-d")) {
                std::string d = value(a.substr(0, 2));
                // Only the first '=' splits: "A=b=c" defines A as "b=c". "A=" gives an empty body,
                // unlike plain "A", which gives 1.
                std::size_t eq = d.find('=');
                if (eq == std::string::npos) {
                    options.defines.emplace_back(d, "1");
                } else {
                    options.defines.emplace_back(d.substr(0, eq), d.substr(eq + 1));
                }
            } else if (is("-o")) {
                output = value("-o");
            } else if (a == "--depfile") {
                depfile = value("--depfile");
            } else if (a == "--dump") {
                dump_path = value("--dump");
            } else if (a == "--embed") {
                embed_path = value("--embed");
            } else if (a.size() > 1 && a[0] == '-') {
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
    // Modes are chosen after all arguments are read, so the order of options does not matter.
    // --dump is tested first, then --embed, and compiling is what remains.
    if (!dump_path.empty()) {
        return input.empty() && output.empty() ? dump(dump_path)
                                               : usage_error("--dump takes only the .res file");
    }
    if (!embed_path.empty()) {
        if (output.empty() || !input.empty()) {
            return usage_error("--embed needs -o OUT.cpp and no other input");
        }
        return embed(embed_path, output);
    }
    if (input.empty() || output.empty()) {
        return usage_error("an input file and -o OUT.res are needed");
    }
    // Appended after the -I folders, which are therefore searched first.
    for (std::string& dir : include_variable()) {
        options.include_dirs.push_back(std::move(dir));
    }

    DiskFileSystem disk;
    CompileResult result;
    try {
        result = compile(input, disk, options);
    } catch (const CompileError& e) {
        std::cerr << e.what() << "\n";
        // Old output is removed so that a later build step cannot pick up a result that no longer
        // matches the script. Standard output has no file to remove.
        if (output != "-") {
            remove_stale(output);
        }
        return 1;
    }
    for (const std::string& warning : result.warnings) {
        std::cerr << warning << "\n";
    }
    if (verbose) {
        for (const std::string& dep : result.dependencies) {
            std::cerr << "rc16: read " << dep << "\n";
        }
    }
    if (output == "-") {
        std::cout.write(reinterpret_cast<const char*>(result.res.data()),
                        static_cast<std::streamsize>(result.res.size()));
        // Without the flush, a failed write such as one to a full disk could go unnoticed, since
        // the bytes may still sit in the buffer when the stream is tested.
        std::cout.flush();
        if (!std::cout) {
            return 1;
        }
    } else if (!write_atomically(output, std::string(result.res.begin(), result.res.end()))) {
        return 1;
    }
    if (verbose) {
        std::cerr << "rc16: wrote " << result.res.size() << " bytes to "
                  << (output == "-" ? "standard output" : output) << "\n";
    }
    // Written last, so a rule is only produced for an output that was delivered. Each dependency
    // goes on its own continued line after "OUT.res:". If this write fails the status is 1, though
    // the output stays in place.
    if (!depfile.empty()) {
        std::string rule = make_escape(output) + ":";
        for (const std::string& dep : result.dependencies) {
            rule += " \\\n  " + make_escape(dep);
        }
        if (!write_atomically(depfile, rule + "\n")) {
            return 1;
        }
    }
    return 0;
}
