// The monkey on the virtual machine: seeded random keys, mouse reports,
// terminal resizes and clock ticks fed to a program (the demonstration, or
// the example this executable is built with), one event at each wait for
// input, with the window-tree invariant checker run before each. A program
// that ends is started again in a fresh child process until the events are
// used up; each child must end by itself or when asked to quit (WM_QUIT at
// every wait once the events are gone, the mouse buttons let go), never by
// a signal, a sanitizer report, a corrupted tree or a hang. The DOS file
// system the program sees holds the examples' folder's entries and the
// program's own image, whose resources it loads.
//
// TAVIX_MONKEY_EVENTS (default 3000) and TAVIX_MONKEY_SEED (default: three
// fixed seeds) choose the run; a failure names its seed and event
// (tools/monkey-long runs a million events).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "res/res_support.h"
#include "support/window_tree_check.h"

#ifdef TAVIX_MONKEY_EXAMPLE
int ProgramMain();  // the example's main, renamed by the build
#else
#include "app/demo.h"
#endif

namespace {

int RunProgram() {
#ifdef TAVIX_MONKEY_EXAMPLE
    return ProgramMain();
#else
    const char* argv[] = {"mdidemo", nullptr};
    return DemoMain(1, argv);
#endif
}

// Keys worth pressing (BIOS words with the shift state they need): letters,
// digits, Enter, Tab, Shift+Tab, Space, the arrows, Home, End, F1 to F10,
// Alt+letters, Alt+Space, Alt+-, Ctrl+F4, Ctrl+F6, Ctrl+F7, Ctrl+F8, Ctrl+C.
// Esc is pressed less often, so that windows stay open long enough to
// matter.
struct Key {
    uint16_t word;
    uint16_t shift;
};
const std::vector<Key>& Keys() {
    static const std::vector<Key> keys = [] {
        std::vector<Key> k;
        const char* letters = "qwertyuiopasdfghjklzxcvbnm";
        const uint8_t scans[] = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18,
                                 0x19, 0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25,
                                 0x26, 0x2C, 0x2D, 0x2E, 0x2F, 0x30, 0x31, 0x32};
        for (int i = 0; i < 26; ++i) {
            k.push_back({static_cast<uint16_t>(scans[i] << 8 | letters[i]), 0});
            k.push_back({static_cast<uint16_t>(scans[i] << 8), 0x08});  // Alt
        }
        for (int d = 1; d <= 9; ++d)
            k.push_back({static_cast<uint16_t>((d + 1) << 8 | ('0' + d)), 0});
        for (uint16_t w : {0x1C0D, 0x0F09, 0x3920, 0x4800, 0x5000, 0x4B00, 0x4D00, 0x4700, 0x4F00,
                           0x4900, 0x5100, 0x0E08, 0x5300}) {
            k.push_back({w, 0});
        }
        for (uint16_t f = 0x3B; f <= 0x44; ++f) k.push_back({static_cast<uint16_t>(f << 8), 0});
        k.push_back({0x0F00, 0x02});  // Shift+Tab
        k.push_back({0x3920, 0x08});  // Alt+Space
        k.push_back({0x8200, 0x08});  // Alt+-
        k.push_back({0x6100, 0x04});  // Ctrl+F4
        k.push_back({0x6300, 0x04});  // Ctrl+F6
        k.push_back({0x6400, 0x04});  // Ctrl+F7
        k.push_back({0x6500, 0x04});  // Ctrl+F8
        k.push_back({0x2E03, 0x04});  // Ctrl+C
        return k;
    }();
    return keys;
}

// The share of events that are keys. A program that ends on any key (the
// cells example) is built with a small one, so that its runs see more than
// one event.
#ifdef TAVIX_MONKEY_KEY_PERCENT
constexpr int kKeyPercent = TAVIX_MONKEY_KEY_PERCENT;
#else
constexpr int kKeyPercent = 58;
#endif

struct Monkey {
    std::mt19937 random;
    long events = 0;  // left to feed
    long fed = 0;
    int waitsAfter = 0;

    int below(int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); }

    void feed(tavix::vm::VirtualMachine& m) {
        ++fed;
        --events;
        if (below(100) < kKeyPercent) {
            if (below(20) == 0) {
                m.pushKey(0x011B, 0);  // Esc
                return;
            }
            const Key& key = Keys()[below(static_cast<int>(Keys().size()))];
            m.pushKey(key.word, key.shift);
            return;
        }
        const int kind = below(100);
        if (kind < 70) {
            // A click, a press, a release or a drag somewhere on the screen.
            m.setMouseCell(below(m.columns()), below(m.rows()), below(4));
        } else if (kind < 76) {
            m.resize(10 + below(51), 20 + below(181));
        } else {
            m.advanceTicks(static_cast<uint32_t>(1 + below(20)));
        }
    }
};

Monkey monkey;

// The program's image as the DOS file system shows it.
constexpr const char* kProgramPath = "/program";

// A directory standing for the DOS root: links to each entry of the
// examples' folder and to this executable at kProgramPath.
class DosRoot {
  public:
    DosRoot() {
        namespace fs = std::filesystem;
        std::string pattern = (fs::temp_directory_path() / "tavix-monkey-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) return;
        path_ = pattern;
        for (const fs::directory_entry& e : fs::directory_iterator(TAVIX_MONKEY_ROOT)) {
            fs::create_symlink(e.path(), path_ / e.path().filename());
        }
        fs::create_symlink(tavix::testing::OwnExecutablePath(), path_ / &kProgramPath[1]);
    }
    ~DosRoot() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    DosRoot(const DosRoot&) = delete;
    DosRoot& operator=(const DosRoot&) = delete;
    std::string path() const { return path_.string(); }

  private:
    std::filesystem::path path_;
};

// The machine a run starts on.
tavix::vm::Config MachineConfig(const DosRoot& root) {
    return {.rows = 25, .columns = 80, .dosRoot = root.path(), .programPath = kProgramPath};
}

// The child: one run of the program under the monkey; writes how many
// events it used to fd and exits 0, or 3 on a corrupted tree, 4 on a hang.
[[noreturn]] void RunChild(const DosRoot& root, uint32_t seed, long events, int fd) {
    alarm(300);
    auto* machine = new tavix::vm::VirtualMachine(MachineConfig(root));
    tavix::platform::UseMachine(machine);
    monkey.random.seed(seed);
    monkey.events = events;
    machine->setWaitHandler([](tavix::vm::VirtualMachine& m, std::optional<uint32_t>) {
        const std::vector<std::string> faults = tavix::testing::WindowTreeFaults();
        if (!faults.empty()) {
            std::fprintf(stderr, "corrupted tree after event %ld: %s\n", monkey.fed,
                         faults.front().c_str());
            std::_Exit(3);
        }
        if (monkey.events > 0) {
            monkey.feed(m);
            return;
        }
        if (++monkey.waitsAfter > 400) {
            std::fprintf(stderr, "the program did not end when asked\n");
            std::_Exit(4);
        }
        // A loop that follows a held button (a push button's press, a
        // drag) ends only when the button is let go.
        if (m.mouseState().buttons != 0) m.setMouseButtons(0);
        PostQuitMessage(0);
        m.pushKey(0x011B, 0);
    });
    RunProgram();
    ShutdownWindowSystem();
    const long used = monkey.fed;
    if (::write(fd, &used, sizeof used) != sizeof used) std::_Exit(5);
    std::exit(0);
}

// Runs the program again and again until the events are used; an empty
// string, or what went wrong with the seed and run that show it.
std::string RunMonkey(const DosRoot& root, uint32_t seed, long events) {
    for (int run = 0; events > 0; ++run) {
        const uint32_t runSeed = seed + static_cast<uint32_t>(run) * 7919u;
        int info[2];
        if (pipe(info) != 0) return "no pipe";
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            ::close(info[0]);
            RunChild(root, runSeed, events, info[1]);
        }
        ::close(info[1]);
        long used = 0;
        const bool reported = ::read(info[0], &used, sizeof used) == sizeof used;
        ::close(info[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        const std::string where = "seed " + std::to_string(seed) + ", run " + std::to_string(run) +
                                  " (run seed " + std::to_string(runSeed) + ")";
        if (WIFSIGNALED(status))
            return where + ": ended by signal " + std::to_string(WTERMSIG(status));
        if (WEXITSTATUS(status) != 0 || !reported) {
            return where + ": exit status " + std::to_string(WEXITSTATUS(status));
        }
        // A program that ends before its first event would loop for ever.
        events -= used > 0 ? used : 1;
    }
    return "";
}

TEST(Monkey, RandomInputKeepsTheWindowTreeSoundAndEnds) {
    const char* eventsText = std::getenv("TAVIX_MONKEY_EVENTS");
    const char* seedText = std::getenv("TAVIX_MONKEY_SEED");
    const long events = eventsText ? std::atol(eventsText) : 3000;
    std::vector<uint32_t> seeds = {1, 2, 3};
    if (seedText) seeds = {static_cast<uint32_t>(std::strtoul(seedText, nullptr, 10))};
    const DosRoot root;
    ASSERT_FALSE(root.path().empty());
    for (uint32_t seed : seeds) {
        EXPECT_EQ(RunMonkey(root, seed, events / static_cast<long>(seeds.size())), "");
    }
}

#ifdef TAVIX_MONKEY_RESOURCES
// Without them the program would only show that they are missing, and the
// monkey would test nothing else.
TEST(Monkey, TheProgramFindsItsOwnResources) {
    const DosRoot root;
    tavix::vm::VirtualMachine machine(MachineConfig(root));
    tavix::platform::UseMachine(&machine);
    const WORD block = OpenResourceFile(nullptr);
    EXPECT_NE(block, 0);
    if (block != 0) CloseResourceFile(block);
    tavix::platform::UseMachine(nullptr);
}
#endif

}  // namespace
