#include "Sphere.h"

// Placeholder until the viewer lands: prints the smooth sphere's report.
int main() {
    Sphere smoothSphere(1.0f, 36, 18, true, 2);
    smoothSphere.printReport();
    return 0;
}
