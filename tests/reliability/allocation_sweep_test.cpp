// The allocation-failure sweep: a scripted session of the demonstration
// (start-up, Hello and Rectangles windows, a colour, tiling, cascading,
// arranging, the next window, a child's system menu, closing with its
// confirmation box, Close All, Exit), then a dialog box with a list box,
// buttons and a directory listing, and a message box, is run once to count
// its allocations (the window system's heap and the C++ run-time's), then
// once for each chosen k with the k-th allocation failing (the out-of-memory
// stop from every site) and, in a second pass, the k-th and every one after
// it in the window system's heap, with a window that answers the low-memory
// broadcast (emalloc then gives null, and every caller's failure path runs). Each run is a child
// process: it must end in the out-of-memory stop (the message, exit status 1) or run to its end
// (status 0), never by a signal, a sanitizer report, a leak or a hang, and the window tree must be
// sound at every wait for input.
//
// The test command sweeps a sample of k (every allocation site's first
// allocation and an even spread of the rest); TAVIX_SWEEP_ALL=1 sweeps
// every k (tools/allocation-sweep).
#include <execinfo.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <new>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/demo.h"
#include "res/res_support.h"
#include "support/window_system_fixture.h"
#include "support/window_tree_check.h"

namespace {

// ---- The allocation counter ------------------------------------------------

// Every allocation of the window system, counted from 1; the failure plan
// says which fail. Counting stops while the test's own code runs (the wait
// handler, the checker), so that only the system's allocations are swept.
struct Plan {
    bool counting = false;
    long number = 0;        // allocations counted so far
    long failAt = 0;        // 0: none fails
    bool andAfter = false;  // every allocation from failAt on fails
    bool recordSites = false;
    bool failRunTime = false;  // every run-time allocation fails
    bool inside = false;       // reentrancy guard for the site records
};
Plan plan;
std::map<std::string, long>* sites = nullptr;  // call stack -> first k

// Returns true when this allocation is to fail. From the k-th on, only the
// window system's heap keeps failing: a failing run-time allocation is the
// out-of-memory stop at once, which the first pass already shows.
bool CountAllocation(bool runTime) {
    if (runTime && plan.failRunTime) return true;
    if (!plan.counting || plan.inside) return false;
    const long k = ++plan.number;
    if (plan.recordSites && sites) {
        plan.inside = true;
        void* frames[12];
        const int n = backtrace(frames, 12);
        std::string key(reinterpret_cast<const char*>(frames + 2),
                        sizeof(void*) * static_cast<size_t>(n > 2 ? n - 2 : 0));
        sites->emplace(key, k);
        plan.inside = false;
    }
    if (plan.failAt == 0) return false;
    // The stack of the allocation that fails first, for the report.
    if (k == plan.failAt && std::getenv("TAVIX_SWEEP_TRACE")) {
        plan.inside = true;
        void* frames[16];
        backtrace_symbols_fd(frames, backtrace(frames, 16), 2);
        plan.inside = false;
    }
    return k == plan.failAt || (plan.andAfter && !runTime && k > plan.failAt);
}

// Stops counting for the scope of the test's own work.
class NotCounted {
  public:
    NotCounted() : was_(plan.counting) { plan.counting = false; }
    ~NotCounted() { plan.counting = was_; }
    NotCounted(const NotCounted&) = delete;
    NotCounted& operator=(const NotCounted&) = delete;

  private:
    bool was_;
};

}  // namespace

// The C++ run-time's allocations fail as the run-time has them fail: the new
// handler runs (the window system's is the out-of-memory stop), or
// std::bad_alloc is thrown. These replace the run-time's operators, taking
// their blocks from malloc and giving them back to free, which the compiler
// cannot tell from a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t bytes) {
    for (;;) {
        if (!CountAllocation(true)) {
            if (void* block = std::malloc(bytes ? bytes : 1)) return block;
        }
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}
void* operator new[](size_t bytes) {
    return operator new(bytes);
}
void* operator new(size_t bytes, const std::nothrow_t&) noexcept {
    try {
        return operator new(bytes);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](size_t bytes, const std::nothrow_t&) noexcept {
    try {
        return operator new(bytes);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, size_t) noexcept {
    std::free(block);
}
#pragma GCC diagnostic pop

namespace {

// The machine: its heap counts too, and what the window system writes to
// standard output goes to the real one, where the parent reads it.
class SweptMachine : public tavix::vm::VirtualMachine {
  public:
    using VirtualMachine::VirtualMachine;
    void* allocate(size_t bytes) override {
        if (CountAllocation(false)) return nullptr;
        NotCounted own;
        return VirtualMachine::allocate(bytes);
    }
    void writeStandardOutput(const char* text) override {
        NotCounted own;
        if (ssize_t n = ::write(1, text, std::strlen(text)); n < 0) std::abort();
        if (std::strstr(text, "Out of Memory")) stopped_ = true;
    }
    // The stop takes its key and ends the program. The window system was
    // taken down without messages, so the data an application keeps for
    // its windows (freed at their WM_DESTROY) is still allocated: the leak
    // check belongs to the runs that end normally, and this one ends here
    // with the stop's status.
    uint16_t readKey() override {
        const uint16_t key = VirtualMachine::readKey();
        if (stopped_) std::_Exit(1);
        return key;
    }

  private:
    bool stopped_ = false;
};

// BIOS key words of the script.
constexpr WORD kEnter = 0x1C0D;
constexpr WORD kEsc = 0x011B;
constexpr WORD kTab = 0x0F09;
constexpr WORD kDown = 0x5000;
constexpr WORD kSpace = 0x3920;
constexpr WORD kAltF = 0x2100;
constexpr WORD kAltC = 0x2E00;
constexpr WORD kAltW = 0x1100;
constexpr WORD kAltMinus = 0x8200;
constexpr WORD kCtrlF4 = 0x6100;
constexpr WORD kCtrlF6 = 0x6300;
constexpr WORD kAdvance = 0;  // not a key: the clock moves on

WORD Letter(char c) {
    static const char* const rows = "qwertyuiop";
    static const char* const middle = "asdfghjkl";
    static const char* const bottom = "zxcvbnm";
    const char* p;
    WORD scan = 0;
    if ((p = std::strchr(rows, c))) scan = static_cast<WORD>(0x10 + (p - rows));
    if ((p = std::strchr(middle, c))) scan = static_cast<WORD>(0x1E + (p - middle));
    if ((p = std::strchr(bottom, c))) scan = static_cast<WORD>(0x2C + (p - bottom));
    return static_cast<WORD>(scan << 8 | c);
}

std::deque<WORD> Script() {
    return {kEnter,                              // the warning box
            kAltF, Letter('h'),                  // New Hello
            kAltC, Letter('r'),                  // its colour
            kAltF, Letter('h'),                  // another
            kAltF, Letter('r'),                  // New Rectangles
            kAdvance, kAdvance,                  // its timer draws
            kAltW, Letter('t'),                  // Tile
            kAltW, Letter('c'),                  // Cascade
            kAltMinus, Letter('n'),              // the child's system menu: Minimize
            kAltW, Letter('a'),                  // Arrange Icons
            kCtrlF6,                             // the next window
            kCtrlF4, kEnter,                     // close it, confirming
            kAltW, Letter('l'), kEnter, kEnter,  // Close All
            kAltF, Letter('x'),                  // Exit
            // The dialog box: the list, its selection, the check box, OK.
            kDown, kDown, kTab, kSpace, kTab, kEnter,
            // The message box.
            Letter('n')};
}

// The dialog part: a box with a list box filled from a directory, a check
// box and two push buttons, run modally, then a message box.
void DialogPart() {
    HWND box = CreateDialogWindow(0, 3, 10, 20, 60, "Sweep", 255, WS_BORDER, nullptr, 1);
    if (!box) return;
    HWND list = CreateListBox(box, 5, 12, 15, 40, "", 255, WS_TABSTOP | LBS_NOTIFY, 100);
    if (list) {
        for (const char* item : {"one", "two", "three", "four", "five"}) {
            SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        }
        static char pattern[] = "*.*";
        SendMessage(list, LB_DIR, DDL_DIRECTORY, reinterpret_cast<LPARAM>(pattern));
    }
    CreateCheckBox(box, 16, 12, "~Check", 255, WS_TABSTOP, 101);
    CreatePushButton(box, 18, 12, 18, 21, "~OK", 255, BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK);
    CreatePushButton(box, 18, 24, 18, 33, "Cancel", 255, WS_TABSTOP, IDCANCEL);
    DialogBox(box);
    MessageBox(0, "Sweep the heap?", "Sweep", MB_YESNOCANCEL | MB_ICONQUESTION);
}

// The child's side: the session with the plan set; the exit status says how
// it ended (0: ran to its end; 1: the out-of-memory stop; 3: a corrupted
// tree; 4: a hang).
[[noreturn]] void RunSession(long failAt, bool andAfter, int sitesFd) {
    alarm(60);
    static SweptMachine* machine = nullptr;
    machine = new SweptMachine(
        {.rows = 25, .columns = 80, .programPath = tavix::testing::OwnExecutablePath()});
    tavix::platform::UseMachine(machine);
    static std::deque<WORD> script;
    script = Script();
    static int waitsAfterScript = 0;
    machine->setWaitHandler([](tavix::vm::VirtualMachine& m, std::optional<uint32_t>) {
        NotCounted own;
        const std::vector<std::string> faults = tavix::testing::WindowTreeFaults();
        if (!faults.empty()) {
            std::fprintf(stderr, "corrupted tree: %s\n", faults.front().c_str());
            std::_Exit(3);
        }
        if (!script.empty()) {
            const WORD key = script.front();
            script.pop_front();
            if (key == kAdvance) {
                m.advanceTicks(5);
            } else {
                m.pushKey(key, (key & 0xFF) == 0 && key != kDown ? 0x08 : 0);
            }
            return;
        }
        // The script is over: every loop is asked to end, and any key taken.
        if (++waitsAfterScript > 400) std::_Exit(4);
        PostQuitMessage(0);
        m.pushKey(kEsc);
    });
    static std::map<std::string, long> recorded;
    sites = &recorded;
    plan = {.counting = true, .failAt = failAt, .andAfter = andAfter, .recordSites = sitesFd >= 0};
    if (andAfter) {
        // A hidden window that answers the low-memory broadcast: emalloc then
        // gives null instead of stopping, and every caller's failure path
        // runs (the demonstration's own start-up finds the system started).
        InitWindowSystem();
        tavix::testing::AnswerLowMemory(WS_HIDDEN);
    }
    const char* argv[] = {"mdidemo", nullptr};
    DemoMain(1, argv);
    // A session that ended on the quit request, not on Exit, still has its
    // frame: it goes as the program's would, its children's data with it
    // (the shutdown sends no message).
    if (IsWindow(demo::State().hwndFrame)) DestroyWindow(demo::State().hwndFrame);
    DialogPart();
    ShutdownWindowSystem();
    plan.counting = false;
    if (sitesFd >= 0) {
        // The count, then the first k of each site.
        std::string out = std::to_string(plan.number) + "\n";
        for (const auto& [stack, k] : recorded) out += std::to_string(k) + "\n";
        if (::write(sitesFd, out.data(), out.size()) < 0) std::_Exit(5);
    }
    std::exit(0);
}

struct Outcome {
    int status = 0;
    std::string output;  // standard output and standard error
};

Outcome RunChild(long failAt, bool andAfter, std::string* sitesText = nullptr) {
    int out[2];
    int info[2];
    if (pipe(out) != 0 || pipe(info) != 0) std::abort();
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        ::close(out[0]);
        ::close(info[0]);
        ::dup2(out[1], 1);
        ::dup2(out[1], 2);
        RunSession(failAt, andAfter, sitesText ? info[1] : -1);
    }
    ::close(out[1]);
    ::close(info[1]);
    Outcome outcome;
    char buffer[4096];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        outcome.output.append(buffer, n);
    if (sitesText) {
        for (ssize_t n; (n = ::read(info[0], buffer, sizeof buffer)) > 0;)
            sitesText->append(buffer, n);
    }
    ::close(out[0]);
    ::close(info[0]);
    waitpid(pid, &outcome.status, 0);
    return outcome;
}

// What a run must have ended in.
void ExpectSound(const Outcome& o, long k, bool andAfter) {
    SCOPED_TRACE("allocation " + std::to_string(k) + (andAfter ? " and every later one" : "") +
                 " failing");
    ASSERT_TRUE(WIFEXITED(o.status)) << "ended by signal " << WTERMSIG(o.status) << "\n"
                                     << o.output;
    const int code = WEXITSTATUS(o.status);
    EXPECT_TRUE(code == 0 || code == 1) << "exit status " << code << "\n" << o.output;
    if (code == 1) {
        EXPECT_NE(o.output.find("Out of Memory!!!"), std::string::npos) << o.output;
    }
    EXPECT_EQ(o.output.find("Sanitizer"), std::string::npos) << o.output;
    EXPECT_EQ(o.output.find("runtime error"), std::string::npos) << o.output;
}

struct Count {
    long allocations = 0;
    std::vector<long> siteFirsts;
};

Count CountTheSession() {
    std::string text;
    const Outcome o = RunChild(0, false, &text);
    EXPECT_TRUE(WIFEXITED(o.status) && WEXITSTATUS(o.status) == 0) << o.output;
    Count count;
    std::istringstream in(text);
    in >> count.allocations;
    for (long k; in >> k;) count.siteFirsts.push_back(k);
    return count;
}

// The k values of one shard of the sweep.
std::vector<long> ChosenK(const Count& count, int shard, int shards) {
    std::set<long> chosen;
    if (std::getenv("TAVIX_SWEEP_ALL")) {
        for (long k = 1; k <= count.allocations; ++k) chosen.insert(k);
    } else {
        chosen.insert(count.siteFirsts.begin(), count.siteFirsts.end());
        constexpr long kSpread = 100;
        for (long i = 1; i <= kSpread; ++i)
            chosen.insert(1 + (count.allocations - 1) * i / kSpread);
    }
    std::vector<long> mine;
    int i = 0;
    for (long k : chosen) {
        if (i++ % shards == shard) mine.push_back(k);
    }
    return mine;
}

// An application with no new handler of its own replaced by none: the
// run-time's allocations then throw, and the template loaders, whose readers
// fill run-time containers, fail with nothing built instead of letting the
// exception cross the C interface.
TEST(RunTimeAllocations, TheTemplateLoadersFailWhenTheRunTimeCannotAllocate) {
    static SweptMachine machine(
        {.rows = 25, .columns = 80, .programPath = tavix::testing::OwnExecutablePath()});
    tavix::platform::UseMachine(&machine);
    InitWindowSystem();
    ASSERT_TRUE(InitMDI());
    // The file is opened first: the machine's own answers may allocate.
    const WORD file = OpenResourceFile(nullptr);
    const HMENU loaded = LoadMenu(file, "MdiMenuInit");
    ASSERT_NE(loaded, 0);
    DestroyMenu(loaded);
    const std::new_handler before = std::set_new_handler(nullptr);
    const size_t live = machine.liveAllocations();
    plan.failRunTime = true;
    const HMENU menu = LoadMenu(file, "MdiMenuInit");
    plan.failRunTime = false;
    std::set_new_handler(before);
    EXPECT_EQ(menu, 0);
    EXPECT_EQ(machine.liveAllocations(), live);
    EXPECT_EQ(tavix::testing::WindowTreeReport(), "");
}

constexpr int kShards = 8;

class AllocationSweep : public ::testing::TestWithParam<std::tuple<bool, int>> {};

TEST_P(AllocationSweep, EveryFailureEndsInTheStopOrRunsOn) {
    const auto [andAfter, shard] = GetParam();
    const Count count = CountTheSession();
    ASSERT_GT(count.allocations, 100);
    if (shard == 0) {
        std::printf("%ld allocations from %zu sites\n", count.allocations, count.siteFirsts.size());
    }
    const std::vector<long> ks = ChosenK(count, shard, kShards);
    int stops = 0;
    for (long k : ks) {
        const Outcome o = RunChild(k, andAfter);
        ExpectSound(o, k, andAfter);
        if (HasFailure()) return;
        stops += WIFEXITED(o.status) && WEXITSTATUS(o.status) == 1;
    }
    std::printf("%zu values of k swept, %d of them ended in the stop\n", ks.size(), stops);
}

std::string ShardName(const ::testing::TestParamInfo<std::tuple<bool, int>>& info) {
    return std::string(std::get<0>(info.param) ? "AndAfter" : "Single") + "Shard" +
           std::to_string(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Passes, AllocationSweep,
                         ::testing::Combine(::testing::Bool(), ::testing::Range(0, kShards)),
                         ShardName);

}  // namespace
