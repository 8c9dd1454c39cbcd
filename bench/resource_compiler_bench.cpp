// Compiling scripts with many resources: named menus that take automatic
// numbers, named menus with numbers of their own, and numbered menus. The
// cost per resource should stay the same as the count grows (the
// complexity reported is linear). 6,000 five-character names stay below the
// name table's 65535 bytes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "tools/rc/block_writer.h"

namespace {

enum class Ids { kAutomatic, kOwnNumbers, kNumbers };

std::string Script(int count, Ids ids) {
    std::string script;
    char line[96];
    for (int i = 0; i < count; ++i) {
        switch (ids) {
            case Ids::kAutomatic:
                std::snprintf(line, sizeof line, "N%04d MENU { MENUITEM \"x\", 1 }\n", i);
                break;
            case Ids::kOwnNumbers:
                std::snprintf(line, sizeof line, "N%04d = %d MENU { MENUITEM \"x\", 1 }\n", i,
                              -1 - i);
                break;
            case Ids::kNumbers:
                std::snprintf(line, sizeof line, "%d MENU { MENUITEM \"x\", 1 }\n", i + 1);
                break;
        }
        script += line;
    }
    return script;
}

void CompileMenus(benchmark::State& state, Ids ids) {
    const std::string script = Script(static_cast<int>(state.range(0)), ids);
    for (auto _ : state) {
        tavix::rc::CompileResult result = tavix::rc::CompileScript(script, "bench.rc");
        if (!result.ok) state.SkipWithError(result.error.c_str());
        benchmark::DoNotOptimize(result.block.data());
    }
    state.SetComplexityN(state.range(0));
}

void BM_NamedMenus(benchmark::State& state) {
    CompileMenus(state, Ids::kAutomatic);
}
void BM_NamedMenusWithNumbers(benchmark::State& state) {
    CompileMenus(state, Ids::kOwnNumbers);
}
void BM_NumberedMenus(benchmark::State& state) {
    CompileMenus(state, Ids::kNumbers);
}

BENCHMARK(BM_NamedMenus)->Arg(1500)->Arg(3000)->Arg(6000)->Complexity();
BENCHMARK(BM_NamedMenusWithNumbers)->Arg(1500)->Arg(3000)->Arg(6000)->Complexity();
BENCHMARK(BM_NumberedMenus)->Arg(5000)->Arg(10000)->Arg(20000)->Complexity();

}  // namespace
