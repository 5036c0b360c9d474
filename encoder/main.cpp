#include <cstdio>

int main()
{
    std::fputs("mp3enc: not built yet\n", stderr);
    return 1;
}
