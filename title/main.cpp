// The title program: shows the title sequence, then hands over to the quiz.
#include "title/TitleSequence.h"

#include "console/ProgramStart.h"

namespace {
const console::ProgramInfo info{
        "title", "the title sequence of World Quiz, which then starts the quiz",
        "usage: title\n"
        "       geoquiz    the title sequence, then the quiz, in the installed data folder\n",
        "Reads the picture TERRAPIN.PIC from the current folder and starts ./quiz there when it\n"
        "ends; any key ends it sooner.\n",
        true};
}  // namespace

int main(int argc, char** argv) {
    console::startProgram(argc, argv, info);
    title::TitleSequence();
}
