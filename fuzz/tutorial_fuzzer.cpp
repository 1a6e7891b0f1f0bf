// A server's answer through the tutorial parser, and whatever parses through the command machine.
#include <cstdint>

#include "base/log.h"
#include "tutorial/script/tutorial_command_machine.h"
#include "tutorial/trace_field.h"
#include "tutorial/tutorial_client.h"

using namespace vintaro;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Log::Redirect([](Log::Level, std::string_view) {});
    TutorialLoadResult result =
        TutorialClient::TryParseApiResponse({reinterpret_cast<const char*>(data), size}, "", "");
    // Most of the machine is reached only by inputs that parse into a program.
    if (!result.Program) return 0;

    test::TraceField field;
    field.afterEachCall = [&] { field.Take(); };
    TutorialCommandMachine machine(field);
    machine.Start(std::move(*result.Program));
    // The bound of four ends programs that never finish by themselves. Each round fills in a cell
    // if the machine asks for one, lets time pass and goes on a block; the third first steps back,
    // so that a block is also entered again.
    for (int round = 0; round < 4 && machine.State() != TutorialMachineState::Finished; ++round) {
        if (const auto cell = machine.TryGetRecValTarget()) machine.OnCellTextCommitted(*cell, "7");
        machine.Tick(1);
        if (round == 2) machine.PreviousBlock();
        machine.NextBlock();
    }
    machine.Stop();
    return 0;
}
