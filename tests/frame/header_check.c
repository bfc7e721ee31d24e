/* Compiled as C: the public header is valid C and declares every exported name. */
#include <kvrcc.h>
#include <stdio.h>

typedef void (*any_fn)(void);

static const any_fn declared[] = {
#include "export_decls.inc"
};

int main(void) {
    const LibVersion* v = kvrccGetLibVersion();
    for (size_t i = 0; i < sizeof declared / sizeof declared[0]; ++i)
        if (!declared[i]) return 1;
    return v && v->major == 2019 ? 0 : 1;
}
