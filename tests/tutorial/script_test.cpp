/*
 * Runs short JSON programs through the parser and the command machine and compares what reaches a
 * TraceField, or the parser's error text, with what is expected. A Player parses and starts its
 * program while it is being built, so everything up to the first wait is already in the trace when
 * a test gets hold of it. From there the tests act as the game would: they pass time with Tick,
 * commit cell texts, turn pages or stop the machine. Reading the trace with Take also empties it,
 * so later checks see only what is new.
 */
#include <gtest/gtest.h>

#include "base/text.h"
#include "support/log_capture.h"
#include "tutorial/script/tutorial_command_machine.h"
#include "tutorial/script/tutorial_program_parser.h"
#include "tutorial/trace_field.h"

namespace vintaro::test {
namespace {

using enum TutorialMachineState;

// What is expected may be a whole trace, a whole error text or only a part of a message, depending
// on the test that reads it.
struct Case {
    std::string program;
    std::string expected;
};

/// Programs are written with ' for ".
std::string Quoted(std::string_view program) {
    // Every ' is replaced, so a program's texts cannot hold an apostrophe.
    return ReplaceAll(program, "'", "\"");
}

struct Player {
    explicit Player(std::string_view program) {
        // Listening has to come before Start, because a program without a wait finishes inside
        // that call.
        machine.Finished.Listen([this] { ++finishes; });
        machine.Start(TutorialProgramParser::Parse(Quoted(program), {{"name", "Ann"}}));
    }

    LogCapture log;
    // The machine keeps hold of the field while it runs, so the field is declared first: it is
    // built before the machine and destroyed after it.
    TraceField field;
    TutorialCommandMachine machine{field};
    int finishes = 0;
};

// For programs that run to their end without any wait: no time passes here, and a program that
// stopped to wait would show no finish.
void ExpectTraces(std::initializer_list<Case> cases) {
    for (const Case& each : cases) {
        Player player(each.program);
        EXPECT_EQ(player.field.Take(), each.expected) << each.program;
        EXPECT_EQ(player.finishes, 1) << each.program;
    }
}

// The dictionary is empty here, so ${...} in these programs has nothing to be replaced by.
std::string ParseError(std::string_view program) {
    const LogCapture log;
    std::string error;
    EXPECT_FALSE(TutorialProgramParser::TryParse(Quoted(program), {}, error));
    return error;
}

/// Macros M0 to M(count-1), each running `body` with @ for the next one's name, and a call of the first.
std::string MacroChain(int count, std::string_view body, std::string_view argument = "'x'") {
    // With a count of 3 and the body ['EXEMCR',@], M0 calls M1, M1 calls M2, and M2 is empty and
    // ends the chain. A body with two calls doubles the work at every link.
    std::string macros;
    for (int i = 0; i < count - 1; ++i) {
        macros += fmt::format("'M{}':[{}],", i, ReplaceAll(body, "@", fmt::format("'M{}'", i + 1)));
    }
    return fmt::format("[{{{}'M{}':[]}},['EXEMCR','M0',{}]]", macros, count - 1, argument);
}

// Commands for all cells name (9,9), the board's only one, while a list left out means no cells.
// Numbers may come as text with blanks, and 4294967297, which is 2^32 + 1, wraps to 1. A colour
// needs no #: ff8800 has the green byte 136, and the short #0a0 has 170. A WRITXT of null clears
// the top text.
TEST(TutorialScript, EachCommandReachesThePlayField) {
    ExpectTraces({
        {"['only a comment']", ""},
        {"[['DISALL'],['ENAALL'],['VISALL'],['INVALL'],['CLRALL'],['RSTALA'],['RSTALC']]",
         "disable(9,9) enable(9,9) show(9,9) hide(9,9) clear(9,9) unset(9,9) uncolor(9,9)"},
        {"[['DISLST',[1,2],[' -3 ',4,0]],['ENALST'],['VISLST'],['INVLST'],['CLRLST'],['RSTCOL']]",
         "disable(1,2)(-3,4) enable show hide clear uncolor"},
        {"[['SETSRC'],['SETTRG'],['RSTATT'],['USETAT'],['SETCOL',' ff8800',[1,1]],['SETCOL','#0a0']]",
         "source target unset unset green136(1,1) green170"},
        {"[['PUTLST',[1,2,-7],[4294967297,2,null]]]", "put-7(1,2) put(1,2)"},
        {"[['WRITXT',12],['WRITXT',false],['WRITXT',null],['WRITXB'],['SHOTXT'],['HIDTXT'],['SHOTXB'],['HIDTXB']]",
         "12 false cleartop bottom: showtop hidetop showbottom hidebottom"},
        {"[['SWCFLD','16'],['SWMODE','edit'],['BEGMUS','fanfare',true],['ENDMUS']]",
         "pad:16 mode:edit loop:fanfare end:"},
    });
}

// {{1}} is the first argument, {{2...}} the second and all after it, and {{0...}} all of them;
// past the end the rest is empty. A call without arguments leaves the placeholders as they are. A
// placeholder that is the whole string takes on the value itself, so '{{cell}}' becomes the array
// [3,1]. Unknown names such as {{y}} and ${other} stay. The chain of 32 macros is the longest
// allowed.
TEST(TutorialScript, ExpandsMacrosLoopsAndTexts) {
    ExpectTraces({
        {"['c',{'M':['c',['WRITXT','a{{1}}{{2}}{{3}}']]},['EXEMCR','M',5,null,[true]]]", "a5[true]"},
        {"[{'M':[['WRITXT','{{1}}']]},['EXEMCR','M']]", "{{1}}"},
        {"[{'M':[['SETSRC','{{2...}}'],['SETTRG','{{4...}}']]},['EXEMCR','M',0,[1,1],[2,2]]]",
         "source(1,1)(2,2) target"},
        {"[{'M':[['FOREACH','{{0...}}','x',[['WRITXT','{{x}}{{y}}']]]]},['EXEMCR','M',1,2]]", "1{{y}} 2{{y}}"},
        {"[['FOREACH',[1,2],'x',['c',['FOREACH',[[3,'{{x}}']],'cell',[['SETSRC','{{cell}}']]]]]]",
         "source(3,1) source(3,2)"},
        {"[{'Ann':[['WRITXT','{{1}}']]},['IFELSE',['c',['EXEMCR','${name}','Hi ${name}${other}']],[]]]",
         "Hi Ann${other}"},
        {MacroChain(32, "['EXEMCR',@]"), ""},
    });
}

// A variable never set counts as 0. IFELSE runs its first branch even after a CHKVAR that came out
// false, so the two share no result. EXILOO leaves only the innermost loop, also from within a
// branch, and does nothing outside a loop: the inner loop ends at once, and the outer one writes x
// until n is 3. A BLKSEP in a branch keeps the commands after that branch from running.
TEST(TutorialScript, BranchesAndLoops) {
    ExpectTraces({
        {"[['CHKVAR','n','=',0,[['WRITXT','unset']],[]],['CHKVAR','n','<',0,[],[]],['IFELSE',[['WRITXT','a']],[]]]",
         "unset a"},
        {"[['SETVAR','n',2],['FOREACH',['<','<=','=','>=','>'],'op',[['CHKVAR','n','{{op}}',3,[['WRITXT','{{op}}']],[]]"
         "]]]",
         "< <="},
        {"[['STRLOO',[['STRLOO',[['EXILOO']]],['ADDVAR','n',1],['WRITXT','x'],['CHKVAR','n','>=',3,[['EXILOO']],[]]]],"
         "['EXILOO'],['WRITXT','after']]",
         "x x x after"},
        {"[['IFELSE',[['BLKSEP']],[]],['WRITXT','never']]", ""},
    });
}

// Positions count from 0 and include comments, so {} after 'c' and a command is at index 2. A
// fault in a macro's body is reported at the call, not at the definition, while one in a branch is
// counted within that branch. Command codes must be in capitals. The chain of 33 is one macro
// longer than the limit.
TEST(TutorialScript, NamesWhatIsWrongWithAProgram) {
    const Case cases[] = {
        {" ", "Tutorial JSON is empty."},
        {"{}", "Tutorial JSON must be a flat array of commands."},
        {"[\n?]", "Malformed JSON at index 2 (char '?' U+003F). Near: …[\\n?]…"},
        {"['c',['DISALL'],{}]", "Program element at index 2 must be a command array."},
        {"[[['DISALL']]]",
         "Program element at index 0 looks like a nested chapter; use a flat command list with BLKSEP."},
        {"[['disall']]", "Unknown tutorial command code 'disall'."},
        {"[{'SETVAR':[]}]", "Macro name 'SETVAR' collides with a command opcode."},
        {"[{'A':[['EXEMCR','B']],'B':[['EXEMCR','A']]},['EXEMCR','A']]",
         "Macro expansion cycle detected: A -> B -> A."},
        {"[{'M':[['WRITXT','{{3}}']]},['EXEMCR','M',1,2]]", "Macro parameter {{3}} is out of range (have 2 args)."},
        {"[{'M':[[]]},'c',['EXEMCR','M']]", "Command at index 2 must be a non-empty array."},
        {"[['FOREACH','{{1}}','x',[]]]", "FOREACH collection macro parameter {{1}} is out of range."},
        {"[['IFELSE',[['DISALL'],5],[]]]", "Macro command at index 1 must be a command array."},
        {"[['WAIMSE','1.5']]", "WAIMSE timeout must be a number."},
        {"[['RECVAL',[1,2],5]]", "RECVAL cell must be [x, y, value]."},
        {"[['SETCOL','#12']]", "SETCOL color '#12' is not a valid HTML color."},
        {"[['CHKVAR','n','!=',1,[],[]]]", "CHKVAR operator must be one of < <= = >= >."},
        {MacroChain(33, "['EXEMCR',@]"), "Macro expansion exceeded max depth (32)."},
    };
    for (const Case& each : cases) EXPECT_EQ(ParseError(each.program), each.expected);
}

// These chains keep to the macro depth of 32, so other limits have to stop them. Two calls in each
// body would make 2^31 calls of the last macro, and doubling the argument 31 times would make 2^31
// characters of one x. The nested arrays grow deeper with every link.
TEST(TutorialScript, RefusesProgramsThatWouldExhaustStackOrMemory) {
    const Case cases[] = {
        // The arguments turn the body into the same loop again.
        {"[{'M':[['FOREACH',[0],'x',[['{{1}}','{{2}}','{{3}}','{{4}}']]]]},"
         "['EXEMCR','M','FOREACH',[0],'x',[['{{1}}','{{2}}','{{3}}','{{4}}']]]]",
         "nested too deeply"},
        {MacroChain(32, "['EXEMCR',@],['EXEMCR',@]"), "too many nodes"},
        {MacroChain(32, "['EXEMCR',@,'{{1}}{{1}}']"), "too much text"},
        {MacroChain(32, "['EXEMCR',@,[[[[[[[[[['{{1}}']]]]]]]]]]]"), "nested too deeply"},
    };
    for (const Case& each : cases) {
        const std::string error = ParseError(each.program);
        EXPECT_TRUE(Contains(error, each.expected)) << error;
    }
}

// The empty loop runs into the limit on iterations. In the second program the inner loop leaves at
// 9001, below that limit, and the outer one starts it afresh, so only the count of all commands
// can end it.
TEST(TutorialScript, EndlessProgramsEndWithoutHangingTheFrame) {
    const Case cases[] = {
        {"[['STRLOO',[]],['WRITXT','never']]", "exceeded max iterations (10000)"},
        {"[['STRLOO',[['SETVAR','n',0],['STRLOO',[['ADDVAR','n',1],['CHKVAR','n','>',9000,[['EXILOO']],[]]]]]]]",
         "1000000 commands ran without a wait"},
    };
    for (const Case& each : cases) {
        // The run has to be over when the constructor returns, as no Tick follows. An exhausted
        // program still finishes, but skips whatever comes after the loop.
        Player player(each.program);
        EXPECT_EQ(player.finishes, 1);
        EXPECT_EQ(player.field.Take(), "");
        EXPECT_TRUE(player.log.Contains(each.expected));
    }
}

// Switching the mode or the pad is bounded far more tightly than plain commands: this loop, made
// of nothing else, ends after 161 commands instead of 1000000.
TEST(TutorialScript, AnEndlessProgramRebuildsTheKeyPadOnlyAFewTimes) {
    Player player("[['STRLOO',[['SWMODE','edit'],['SWCFLD','10']]]]");
    EXPECT_EQ(player.finishes, 1);
    EXPECT_TRUE(player.log.Contains(": 161 commands ran without a wait"));
}

// The question waits for 1000 ms. The branch of the IFELSE after it tells whether it was answered
// in time.
TEST(TutorialScript, AQuestionWipesWrongAnswersAndGivesItsOwnAwayInTheEnd) {
    const std::string program = "[['RECVAL',[1,2,'a'],1000],['IFELSE',[['WRITXT','right']],[['WRITXT','late']]]]";
    Player quick(program);
    EXPECT_EQ(quick.field.Take(), "enable(1,2) focus(1,2)");
    EXPECT_FALSE(quick.machine.AllowsEditingCell({2, 1}));
    // The right text in another cell is ignored, a wrong one in the asked cell is cleared, and A
    // is accepted for a, since case does not matter.
    quick.machine.OnCellTextCommitted({2, 1}, "a");
    quick.machine.OnCellTextCommitted({1, 2}, "b");
    quick.machine.OnCellTextCommitted({1, 2}, "A");
    EXPECT_EQ(quick.field.Take(), "clear(1,2) right");

    Player slow(program);
    slow.field.Take();
    // The wrong answer does not start the time again: 0.9 and 0.2 seconds together pass the limit.
    // The machine then puts in the answer itself and goes on with the second branch.
    slow.machine.Tick(0.9F);
    slow.machine.OnCellTextCommitted({1, 2}, "b");
    slow.machine.Tick(0.2F);
    EXPECT_EQ(slow.field.Take(), "clear(1,2) puta(1,2) late");
}

TEST(TutorialScript, TurnsPagesBothWaysAndKeepsVariables) {
    Player player(
        "[['CHKVAR','seen','=',0,[['WRITXT','one']],[['WRITXT','again']]],['BLKSEP'],"
        "['SETVAR','seen',1],['WAIMSE',500],['WRITXT','two'],['BLKSEP'],['WRITXT','three'],['WAIMSE',500],['BLKSEP']]");
    TutorialCommandMachine& machine = player.machine;
    // The first page has already written "one". This turns to the second page, whose wait of 500
    // ms the Tick then completes, so that "two" is written.
    machine.NextBlock();
    machine.Tick(0.5F);
    EXPECT_EQ(machine.State(), WaitingForBlockNav);
    // Going back runs the page anew, and it writes "again" because seen is still 1. On the first
    // page, going back just runs that page once more.
    machine.PreviousBlock();
    machine.PreviousBlock();
    // The second of these calls comes while the second page is still waiting. It cuts the wait
    // short and leaves the page, so "two" is not written again.
    machine.NextBlock();
    machine.NextBlock();
    EXPECT_EQ(player.field.Take(), "one two again again three");
    EXPECT_EQ(machine.BlockIndex(), 2);
    EXPECT_EQ(player.finishes, 0);
    // Turning on from the last page finishes the program, even in the middle of its wait.
    machine.NextBlock();
    EXPECT_EQ(player.finishes, 1);
}

// The WAIMSE of 0 holds the program until Tick, which leaves time to set the callback before the
// first cell is written. Stop is then called from inside the machine's own call to the field.
TEST(TutorialScript, MayBeStoppedInTheMiddleOfACommand) {
    Player player("[['WAIMSE',0],['STRLOO',[['PUTLST',[1,1,1],[2,2,2]],['WRITXT','never']]]]");
    player.field.afterEachCall = [&] { player.machine.Stop(); };
    player.machine.Tick(0);
    EXPECT_FALSE(Contains(player.field.Take(), "never"));
    EXPECT_EQ(player.machine.State(), Idle);
    // A program that was stopped has not finished, so its listeners hear nothing.
    EXPECT_EQ(player.finishes, 0);
}

}  // namespace
}  // namespace vintaro::test
