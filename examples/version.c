/* Prints the version record of the colour-conversion library. */
#include <kvrcc.h>
#include <stdio.h>

int main(void) {
    const LibVersion* v = kvrccGetLibVersion();
    printf("%s\n", v->name);
    printf("version %s (%d.%d.%d build %d, tag %s), built %s\n", v->version, v->major, v->minor, v->update,
           v->build, v->cpuTag, v->buildDate);
    return 0;
}
