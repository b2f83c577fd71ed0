// Starting a built program as a process: fork and exec on POSIX, CreateProcessW on Windows.
#include "child_process.h"

#include <thread>

#include "harness.h"

#ifdef _WIN32
#include <windows.h>

#include <algorithm>
#include <cwctype>
#else
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

// Starts a program as a child process, follows it and collects how it ended, with one
// implementation per system behind the same class. The constructor turns the launch description
// into a command line, environment, working folder and redirected output, and keeps what it
// started in State. From then on Ended polls without blocking and stores the first result it
// collects, which later calls return unchanged. Wait repeats that poll until its limit and then
// falls back on Kill, while the destructor kills a process that is still running.
extern char** environ;
#endif

namespace harness {

#ifdef _WIN32

namespace {

// The length is passed explicitly, so neither call counts a closing zero and the result holds just
// the text. The first call only measures; empty text measures 0 and skips the second.
std::wstring Wide(const std::string& text) {
    const int length = static_cast<int>(text.size());
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    if (size > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), length, out.data(), size);
    return out;
}

std::string Narrow(const std::wstring& text) {
    const int length = static_cast<int>(text.size());
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    if (size > 0) WideCharToMultiByte(CP_UTF8, 0, text.data(), length, out.data(), size, nullptr, nullptr);
    return out;
}

// One argument as the C runtime's command-line parser reads it back: quoted where it holds blanks or
// quotes, with the backslashes before a quote doubled.
std::wstring QuotedArgument(const std::wstring& argument) {
    // An empty argument must not take this shortcut: it goes on to become a pair of quotes,
    // without which it would vanish from the command line.
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) return argument;
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are special only before a quote. One backslash and then a quote gives 1 * 2
        // + 1 = 3 backslashes and the quote; before any other character the run is copied as it
        // was.
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out.push_back(c);
    }
    out.append(backslashes * 2, L'\\');
    out.push_back(L'"');
    return out;
}

// The environment block: "NAME=value" strings, each ended by a zero, then one more; sorted by name
// without regard to case, as Windows keeps it.
std::wstring EnvironmentBlock(const std::vector<std::string>& environment) {
    std::vector<std::wstring> lines;
    for (const std::string& line : environment) lines.push_back(Wide(line));
    // Only the name is compared. On whole lines "ProgramFiles(x86)=" would sort before
    // "ProgramFiles=", because "(" is less than "="; by name the shorter one comes first.
    const auto upper = [](std::wstring text) {
        text = text.substr(0, text.find(L'='));
        for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(c));
        return text;
    };
    std::stable_sort(lines.begin(), lines.end(),
                     [&](const std::wstring& a, const std::wstring& b) { return upper(a) < upper(b); });
    std::wstring block;
    for (const std::wstring& line : lines) {
        block += line;
        block.push_back(L'\0');
    }
    block.push_back(L'\0');
    return block;
}

// A file the child writes into (NUL for none), as a handle it inherits.
HANDLE InheritedFile(const std::string& path, bool forWriting) {
    // TRUE makes the handle inheritable, which works together with the TRUE for inheriting handles
    // given to CreateProcessW.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const std::wstring name = path.empty() ? L"NUL" : Wide(path);
    return CreateFileW(name.c_str(), forWriting ? GENERIC_WRITE : GENERIC_READ,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                       forWriting ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

struct ChildProcess::State {
    PROCESS_INFORMATION process{};
    bool started = false;
    bool ended = false;
    bool killed = false;
    ProcessEnd end;
};

ChildProcess::ChildProcess(const ProcessLaunch& launch) : state_(std::make_unique<State>()) {
    std::wstring commandLine;
    for (std::size_t i = 0; i < launch.arguments.size(); ++i) {
        std::wstring argument = Wide(launch.arguments[i]);
        // CreateProcessW gets no separate program name below, so it takes the program from this
        // first word. The other arguments keep their slashes.
        if (i == 0) std::replace(argument.begin(), argument.end(), L'/', L'\\');
        if (i > 0) commandLine.push_back(L' ');
        commandLine += QuotedArgument(argument);
    }
    std::wstring environment = EnvironmentBlock(launch.environment);
    const std::wstring workingFolder = Wide(launch.workingFolder);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = InheritedFile("", false);
    startup.hStdOutput = InheritedFile(launch.outputPath, true);
    startup.hStdError = InheritedFile(launch.errorsPath, true);
    // CreateProcessW may write into the command line, so it gets the string's own buffer and not a
    // constant one. The Unicode flag must accompany the wide environment block.
    state_->started =
        CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
                       environment.data(), workingFolder.empty() ? nullptr : workingFolder.c_str(), &startup,
                       &state_->process) != 0;
    // The child holds its own inherited copies, so these are closed whether or not the start
    // succeeded.
    for (HANDLE handle : {startup.hStdInput, startup.hStdOutput, startup.hStdError}) {
        if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    }
}

ChildProcess::~ChildProcess() {
    if (!state_->started) return;
    if (!Ended()) Kill();
    CloseHandle(state_->process.hThread);
    CloseHandle(state_->process.hProcess);
}

bool ChildProcess::Started() const {
    return state_->started;
}

std::optional<ProcessEnd> ChildProcess::Ended() {
    // A process that never started counts as ended, with exited false and status -1, so Wait
    // returns at once instead of running to its limit.
    if (!state_->started) return ProcessEnd{};
    if (state_->ended) return state_->end;
    // A limit of 0 makes this a poll.
    if (WaitForSingleObject(state_->process.hProcess, 0) != WAIT_OBJECT_0) return std::nullopt;
    DWORD code = 0;
    GetExitCodeProcess(state_->process.hProcess, &code);
    state_->ended = true;
    // An end by an unhandled exception still counts as exited here, with the code turned negative:
    // 0xC0000005 becomes -1073741819. Only Kill leads to KilledStatus.
    state_->end = state_->killed ? ProcessEnd{false, KilledStatus} : ProcessEnd{true, static_cast<int>(code)};
    return state_->end;
}

void ChildProcess::Kill() {
    // Ended is asked first so that a process which has already finished keeps its own status
    // instead of being marked as killed.
    if (!state_->started || Ended()) return;
    state_->killed = true;
    TerminateProcess(state_->process.hProcess, 1);
    // TerminateProcess only begins the end; without this wait the Ended call below could still
    // find the process running and store nothing.
    WaitForSingleObject(state_->process.hProcess, INFINITE);
    Ended();
}

std::vector<std::string> OwnEnvironment() {
    std::vector<std::string> lines;
    wchar_t* block = GetEnvironmentStringsW();
    if (block == nullptr) return lines;
    // Each step skips one string and its zero; the block ends at an empty string.
    for (const wchar_t* line = block; *line != L'\0'; line += std::wcslen(line) + 1) {
        if (*line != L'=') lines.push_back(Narrow(line));  // "=C:=C:\..." are the drives' folders
    }
    FreeEnvironmentStringsW(block);
    return lines;
}

#else

// The pid stays -1 or takes fork's -1 on failure, so pid > 0 is the test for a started process
// throughout.
struct ChildProcess::State {
    pid_t pid = -1;
    bool ownGroup = false;
    bool ended = false;
    ProcessEnd end;
};

ChildProcess::ChildProcess(const ProcessLaunch& launch) : state_(std::make_unique<State>()) {
    // exec wants writable char pointers, so they point into these copies, which must not change
    // afterwards. All of it is built before the fork because the child must not allocate memory.
    std::vector<std::string> arguments = launch.arguments;
    std::vector<std::string> variables = launch.environment;
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    const std::string output = launch.outputPath.empty() ? "/dev/null" : launch.outputPath;
    const std::string errors = launch.errorsPath.empty() ? "/dev/null" : launch.errorsPath;
    state_->ownGroup = launch.ownGroup;
    const pid_t pid = fork();
    if (pid == 0) {
        // Only calls that are safe between fork and exec.
        if (launch.ownGroup) setpgid(0, 0);
        // Opened before the chdir below, so relative output paths are taken from this process's
        // folder, not from the child's working folder.
        const int errorsFile = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int outputFile = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (errorsFile < 0 || outputFile < 0 || dup2(errorsFile, 2) < 0 || dup2(outputFile, 1) < 0)
            _exit(127);
        close(errorsFile);
        close(outputFile);
        if (!launch.workingFolder.empty() && chdir(launch.workingFolder.c_str()) != 0) _exit(127);
        if (launch.user != 0) {
            const auto user = static_cast<uid_t>(launch.user);
            // The groups go first: once setuid has given up root, the other two calls would be
            // refused. The user's number serves as the group's number too.
            if (setgroups(0, nullptr) != 0 || setgid(user) != 0 || setuid(user) != 0) _exit(127);
        }
        // Returns only on failure. A name without a slash is looked up in the PATH of this
        // process, not the one in envp.
        execvpe(argv[0], argv.data(), envp.data());
        // _exit skips the exit handlers and leaves unwritten the stream buffers copied from the
        // parent.
        _exit(127);
    }
    state_->pid = pid;
}

ChildProcess::~ChildProcess() {
    if (state_->pid > 0 && !Ended()) Kill();
}

bool ChildProcess::Started() const {
    // Tells only that the fork worked; a program that could not be run shows up later as exit
    // status 127.
    return state_->pid > 0;
}

std::optional<ProcessEnd> ChildProcess::Ended() {
    if (state_->pid <= 0) return ProcessEnd{};
    if (state_->ended) return state_->end;
    int status = 0;
    // A successful waitpid releases the pid for reuse, so the result is stored and the pid is
    // neither waited for nor signalled again.
    if (waitpid(state_->pid, &status, WNOHANG) != state_->pid) return std::nullopt;
    state_->ended = true;
    state_->end =
        WIFEXITED(status) ? ProcessEnd{true, WEXITSTATUS(status)} : ProcessEnd{false, -WTERMSIG(status)};
    return state_->end;
}

void ChildProcess::AskToQuit() {
    // Only sends the signal; the caller follows it with Wait to learn whether the program obeyed.
    if (state_->pid > 0 && !state_->ended) kill(state_->pid, SIGTERM);
}

void ChildProcess::Kill() {
    if (state_->pid <= 0 || state_->ended) return;
    // A group of its own goes with everything the program started (an X server, say).
    kill(state_->ownGroup ? -state_->pid : state_->pid, SIGKILL);
    int status = 0;
    // Blocks until the process is collected. One that had exited just before the signal still
    // reports its own status.
    if (waitpid(state_->pid, &status, 0) == state_->pid) {
        state_->ended = true;
        state_->end =
            WIFEXITED(status) ? ProcessEnd{true, WEXITSTATUS(status)} : ProcessEnd{false, -WTERMSIG(status)};
    }
}

bool ChildProcess::TakesCloseRequest() const {
    return state_->pid > 0 && harness::TakesCloseRequest(state_->pid);
}

std::vector<std::string> OwnEnvironment() {
    std::vector<std::string> lines;
    for (char** line = environ; *line != nullptr; ++line) lines.emplace_back(*line);
    return lines;
}

#endif

std::optional<ProcessEnd> ChildProcess::Wait(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (const std::optional<ProcessEnd> end = Ended()) return end;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // One last look catches an end during the final sleep, and gives a limit of 0 a single poll.
    if (const std::optional<ProcessEnd> end = Ended()) return end;
    // The caller gets nothing back, but Ended afterwards returns the stored end of the killed
    // process.
    Kill();
    return std::nullopt;
}

}  // namespace harness
