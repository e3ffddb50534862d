#include <cstdio>

int main() {
    std::puts("gravik");
    return 0;
}
