#include <cstdio>

int main() {
    std::puts("kestrony");
    return 0;
}
