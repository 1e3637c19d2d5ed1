#pragma once
// The grown-up's sum in front of a store page or a parents' popup: two factors from 1 to 9 and
// six answers, the right one among them. A right answer solves it; a wrong one asks a new sum
// until errorMax wrong answers fail it, and then it stays failed: a later right answer opens
// nothing. The panels that show it (the more-games gate, the interstitial's task, the consent
// popups' element) keep their own clips and texts; this is the part they share.
//   game::ParentsQuiz quiz;
//   auto sum = quiz.multiplication(100);   // shows sum.left, sum.right, sum.answers
//   if (quiz.answer(n) == game::ParentsQuiz::WRONG) ... a new sum
#include <array>

namespace game {

class ParentsQuiz {
  public:
    static constexpr int ANSWERS = 6;
    enum State { NO_ANSWER = -1, SOLVED = 1, WRONG = 2, FAILED = 3 };

    struct Sum {
        int left = 0, right = 0;
        std::array<int, ANSWERS> answers{};
    };

    // A new multiplication: the wrong answers are drawn from 0 to span - 1, then one of the six
    // is set to the product. The random draws come in this order: left, right, the six answers,
    // the right one's place (traces of a seeded run depend on it).
    Sum multiplication(int span);
    // Sets result to another task's answer (the consent popups' subtraction).
    void expect(int answer) { result = answer; }

    // The state after the answer; once solved or failed nothing changes.
    State answer(int number);

    // A whole number from 0 to n - 1 of the runtime's random numbers.
    static int randomBelow(int n);

    int state = NO_ANSWER;
    int result = 0;
    int errorK = 0;
    int errorMax = 2;
};

}  // namespace game
