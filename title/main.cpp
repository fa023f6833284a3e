// The title program: shows the title sequence, then hands over to the quiz.
#include "title/TitleSequence.h"

#include "console/Console.h"

int main() {
    console::start("title");
    title::TitleSequence();
}
