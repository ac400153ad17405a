/*
 * Stands up a private sshd for the tests and finds the game processes it starts. The constructor
 * makes host and player keys with ssh-keygen, writes the authorized_keys entry, takes the account
 * configuration that scripts/host-ssh prints and appends the extra arguments to its ForceCommand
 * line, then tries up to PORT_TRIES free ports through start(). start() writes the whole
 * sshd_config, runs sshd in the foreground with its log in the folder and waits for its listening
 * line. client() builds the matching ssh command, and the destructor stops the server.
 */
#include "support/SshHost.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

namespace wayfarers::testing {

namespace {

// The server is run by this fixed path, so missing() checks for it there rather than on the PATH.
constexpr const char* SSHD = "/usr/sbin/sshd";
constexpr int PORT_TRIES = 5;

// The file's whole contents as bytes, or an empty string when it cannot be opened.
std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The program named, found on the PATH (or as given when it holds a slash), or nothing.
std::optional<std::string> onPath(const std::string& name) {
    // A name holding a slash is checked as it stands, with no PATH search.
    if (name.find('/') != std::string::npos)
        return ::access(name.c_str(), X_OK) == 0 ? std::optional(name) : std::nullopt;
    const char* path = std::getenv("PATH");
    // Without a PATH, the search looks in /usr/bin and /bin.
    std::stringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const std::string candidate = folder + "/" + name;
        // The first folder, in PATH order, where the file is executable wins.
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

// Runs a command with its output left out; true when it succeeds.
bool runQuietly(std::vector<std::string> words) {
    // In the child all three standard streams go to /dev/null before the exec; an exec that fails
    // ends the child with 127, which counts as failure.
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int nothing = ::open("/dev/null", O_RDWR);
        ::dup2(nothing, STDIN_FILENO);
        ::dup2(nothing, STDOUT_FILENO);
        ::dup2(nothing, STDERR_FILENO);
        std::vector<char*> argv;
        // execvp wants mutable char pointers; words is taken by value, so its strings can lend
        // their buffers to argv.
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    // A failed fork, a failed wait, a signalled end or any non-zero exit status all give false.
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// What a command writes on its standard output, or nothing when it fails.
std::optional<std::string> outputOf(const std::string& command) {
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return std::nullopt;
    std::string output;
    std::array<char, 512> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), n);
    // The whole output is read before pclose, and any non-zero status from the shell discards it.
    return ::pclose(pipe) == 0 ? std::optional(output) : std::nullopt;
}

// A port on 127.0.0.1 that nothing listens on now.
int freePort() {
    // Binding port 0 lets the kernel pick an unused port, which getsockname then reports; the
    // probe is closed at once, so the port is only free at this moment, and start() notices when
    // sshd exits because it cannot bind.
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    ::close(probe);
    // 0 when the socket could not be bound or named.
    return port;
}

std::string userName() {
    const passwd* user = ::getpwuid(::geteuid());
    // An effective user with no passwd entry is taken as root.
    return user != nullptr ? user->pw_name : "root";
}

}  // namespace

std::optional<std::string> SshHost::missing() {
    // Reports the first of the three programs that is not found.
    for (const char* program : {SSHD, "ssh", "ssh-keygen"}) {
        if (!onPath(program)) {
            return std::string(program) +
                   " is not installed here (the openssh-server and openssh-client packages; ./test installs them "
                   "when it runs as root)";
        }
    }
    return std::nullopt;
}

SshHost::SshHost(const std::filesystem::path& world, const std::vector<std::string>& extraArguments) : world_(world) {
    const std::filesystem::path here = folder_.path();
    // With no passphrase (-N) sshd can read the host key and ssh can use the player key without a
    // prompt; -q keeps ssh-keygen quiet.
    if (!runQuietly({"ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", (here / "host_key").string()}) ||
        !runQuietly({"ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", (here / "player_key").string()})) {
        failure_ = "ssh-keygen could not make the keys";
        // Each early return leaves sshd_ unset, so running() is false and failure() says why.
        return;
    }
    // The player's key as scripts/host-ssh allows one: a terminal and nothing else.
    std::ofstream(here / "authorized_keys") << "restrict,pty " << readAll(here / "player_key.pub");

    // The account's configuration, written by the script itself.
    const std::string script = std::string(WAYFARERS_SOURCE_DIR) + "/scripts/host-ssh";
    // The script, account, world and program paths each go to bash in single quotes.
    const auto dropIn = outputOf("bash '" + script + "' --show-config --account '" + userName() + "' --world '" +
                                 world.string() + "' --program '" + std::string(WAYFARERS_BINARY) + "'");
    if (!dropIn) {
        failure_ = "scripts/host-ssh --show-config failed";
        return;
    }
    std::string extra;
    for (const std::string& argument : extraArguments) extra += " " + argument;
    std::string hostConfig;
    std::istringstream lines(*dropIn);
    std::string line;
    while (std::getline(lines, line)) {
        // Only lines holding ForceCommand get the extra arguments, each after a space at the end
        // of the line.
        if (line.find("ForceCommand ") != std::string::npos) line += extra;
        hostConfig += line + "\n";
    }
    // Kept in the folder, since start() rebuilds sshd_config from it on every attempt.
    std::ofstream(here / "drop-in.conf") << hostConfig;

    // A server as root needs its privilege separation folder, as the system's own one does.
    if (::geteuid() == 0) ::mkdir("/run/sshd", 0755);
    // Each attempt takes a fresh port; the loop stops as soon as start() has set sshd_.
    for (int attempt = 0; attempt < PORT_TRIES && !running(); ++attempt) {
        port_ = freePort();
        if (!start()) continue;
    }
    // A failure already set is kept; otherwise the last attempt's sshd log explains it.
    if (!running() && failure_.empty()) failure_ = "sshd did not start:\n" + log();
}

// Writes the configuration for port_, starts sshd and reports whether it came to listen; on
// success sshd_ holds its pid.
bool SshHost::start() {
    const std::filesystem::path here = folder_.path();
    std::ostringstream config;
    config << "Port " << port_ << "\n"
           << "ListenAddress 127.0.0.1\n"
           << "HostKey " << (here / "host_key").string() << "\n"
           << "PidFile " << (here / "sshd.pid").string() << "\n"
           << "AuthorizedKeysFile " << (here / "authorized_keys").string() << "\n"
           << "UsePAM no\n"
           << "StrictModes no\n"
           << "PubkeyAuthentication yes\n"
           << "PasswordAuthentication no\n"
           << "KbdInteractiveAuthentication no\n"
           << "PermitRootLogin prohibit-password\n";
    // The programs the tests start are told what the leak checker may ignore; so is the game here.
    if (const char* leaks = std::getenv("LSAN_OPTIONS")) config << "SetEnv LSAN_OPTIONS=" << leaks << "\n";
    config << readAll(here / "drop-in.conf");
    std::ofstream(here / "sshd_config") << config.str();

    // Removed so that, until the new sshd opens it, log() reads nothing left from an earlier
    // attempt.
    std::filesystem::remove(here / "sshd.log");
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int log = ::open((here / "sshd.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int nothing = ::open("/dev/null", O_RDONLY);
        ::dup2(nothing, STDIN_FILENO);
        ::dup2(log, STDOUT_FILENO);
        ::dup2(log, STDERR_FILENO);
        // -D keeps sshd in the foreground as this child, so the pid is the server's own, and -e
        // sends its log to standard error, here the log file.
        const std::string configFile = (here / "sshd_config").string();
        ::execl(SSHD, SSHD, "-D", "-e", "-f", configFile.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    if (pid < 0) return false;
    const std::string listening = "Server listening on 127.0.0.1 port " + std::to_string(port_);
    // PATIENCE bounds the wait; a server that never logs its listening line is killed and reaped,
    // and the attempt fails.
    const auto deadline = std::chrono::steady_clock::now() + PATIENCE;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        // WNOHANG asks without blocking whether sshd has already exited.
        if (::waitpid(pid, &status, WNOHANG) == pid) return false;  // it gave up (the port taken, say)
        if (log().find(listening) != std::string::npos) {
            sshd_ = pid;
            return true;
        }
        // The log is polled every 20 milliseconds.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return false;
}

// SIGTERM and then a blocking wait, so the server has ended and been reaped before the folder
// goes.
SshHost::~SshHost() {
    if (sshd_ > 0) {
        ::kill(sshd_, SIGTERM);
        ::waitpid(sshd_, nullptr, 0);
    }
}

std::string SshHost::configuration() const { return readAll(folder_.path() / "sshd_config"); }

std::string SshHost::log() const { return readAll(folder_.path() / "sshd.log"); }

// -tt asks the server for a terminal in every case; -F /dev/null and IdentitiesOnly keep the
// user's own ssh configuration and keys out, the known-hosts options accept the fresh host key
// without storing it, and BatchMode makes any prompt fail instead of waiting.
PlayedGame::Command SshHost::client() const {
    // Falls back to /usr/bin/ssh when ssh is not on the PATH.
    const std::string ssh = onPath("ssh").value_or("/usr/bin/ssh");
    return PlayedGame::Command{
        ssh,
        {"ssh", "-tt", "-F", "/dev/null", "-o", "StrictHostKeyChecking=no", "-o", "UserKnownHostsFile=/dev/null", "-o",
         "LogLevel=ERROR", "-o", "BatchMode=yes", "-o", "IdentitiesOnly=yes", "-i",
         (folder_.path() / "player_key").string(), "-p", std::to_string(port_), userName() + "@127.0.0.1"}};
}

// Scans /proc for processes whose executable is the game's binary and whose command line has
// --world followed by exactly this world path, ordered by start time.
std::vector<pid_t> gamesPlaying(const std::filesystem::path& world) {
    std::error_code error;
    // The canonical path is compared, since each process's exe link names the resolved file.
    const std::filesystem::path game = std::filesystem::canonical(WAYFARERS_BINARY, error);
    std::vector<std::pair<unsigned long long, pid_t>> found;  // by start time
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        // Only the numeric entries of /proc are processes.
        if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        std::error_code notThere;
        // A process whose exe link cannot be read (ended meanwhile, or not readable by this user)
        // gives an empty path and is skipped.
        if (std::filesystem::read_symlink(entry.path() / "exe", notThere) != game) continue;
        std::vector<std::string> words;
        std::ifstream cmdline(entry.path() / "cmdline", std::ios::binary);
        std::string word;
        while (std::getline(cmdline, word, '\0')) words.push_back(word);
        const auto at = std::find(words.begin(), words.end(), "--world");
        // The world must equal the path string exactly; another spelling of the same folder does
        // not match.
        if (at == words.end() || at + 1 == words.end() || *(at + 1) != world.string()) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string statLine;
        std::getline(stat, statLine);
        // The command name in stat sits in parentheses and may hold spaces, so the fields are read
        // from two characters after the last ')', where field 3, the state, begins.
        std::istringstream fields(statLine.substr(statLine.rfind(')') + 2));
        std::string field;
        unsigned long long started = 0;
        // Counting from 3 makes i reach 22, the start time in clock ticks since boot, on the right
        // field; a shorter line leaves it 0.
        for (int i = 3; i <= 22 && fields >> field; ++i) {
            if (i == 22) started = std::stoull(field);
        }
        found.emplace_back(started, static_cast<pid_t>(std::stol(name)));
    }
    // The pairs sort by start time, then by pid for processes started in the same tick.
    std::sort(found.begin(), found.end());
    std::vector<pid_t> games;
    for (const auto& [started, pid] : found) games.push_back(pid);
    return games;
}

}  // namespace wayfarers::testing
