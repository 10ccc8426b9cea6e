// Writes a binary PPM in which every pixel's colour says where it is:
// R = x mod 256, G = y mod 256, B = 16 * (x div 256) + (y div 256).
// A pick on a screen showing it can be decoded back to the device pixel picked.
//
//   position_image WIDTH HEIGHT > picture.ppm
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const int width = std::atoi(argv[1]);
    const int height = std::atoi(argv[2]);
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096)
        return 2;
    std::printf("P6\n%d %d\n255\n", width, height);
    std::vector<unsigned char> row(std::size_t(width) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            row[std::size_t(x) * 3] = static_cast<unsigned char>(x % 256);
            row[std::size_t(x) * 3 + 1] = static_cast<unsigned char>(y % 256);
            row[std::size_t(x) * 3 + 2] = static_cast<unsigned char>(16 * (x / 256) + y / 256);
        }
        std::fwrite(row.data(), 1, row.size(), stdout);
    }
    return 0;
}
