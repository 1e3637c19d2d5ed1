/*
 * Draws a multiplication task and judges answers against the stored result, which a new task
 * replaces while the error count carries on.
 */
#include "services/utils/ParentsQuiz.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/Runtime.h"

namespace game {

int ParentsQuiz::randomBelow(int n) {
    return std::min(n - 1, int(std::floor(n * rt::Runtime::current().randomNumber())));
}

ParentsQuiz::Sum ParentsQuiz::multiplication(int span) {
    Sum sum;
    sum.left = 1 + randomBelow(9);
    sum.right = 1 + randomBelow(9);
    result = sum.left * sum.right;
    for (int& n : sum.answers) n = randomBelow(span);
    // Written last, so the product is surely offered; a drawn number may equal it and counts as
    // right too.
    sum.answers[size_t(randomBelow(ANSWERS))] = result;
    return sum;
}

ParentsQuiz::State ParentsQuiz::answer(int number) {
    if (state == SOLVED || state == FAILED) return State(state);
    if (number == result) return State(state = SOLVED);
    ++errorK;
    return State(state = errorK < errorMax ? WRONG : FAILED);
}

}  // namespace game
