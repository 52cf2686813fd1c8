#include "img/Resample.h"

float ImgCubicKernel(float t, int p0, int p1, int p2, int p3)
{
    float a = std::fabs(t), b = std::fabs(t - 1), c = std::fabs(t - 2), d = std::fabs(t + 1);
    float sum = (a * a * a - 2 * a * a + 1) * p1 + (b * b * b - 2 * b * b + 1) * p2 +
                (-c * c * c + 5 * c * c - 8 * c + 4) * p3 + (-d * d * d + 5 * d * d - 8 * d + 4) * p0;
    if (sum < 0)
        return 0;
    if (sum > 255)
        return 255;
    return sum;
}
