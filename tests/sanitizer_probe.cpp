// Overflows a signed integer: undefined behaviour, which the sanitizer build must turn into a failed run.
#include <climits>
#include <cstdio>

int main(int argc, char**) {
    volatile int big = INT_MAX;
    const int sum = big + argc; // argc is at least 1
    std::printf("the run went on past undefined behaviour (%d)\n", sum);
    return 0;
}
