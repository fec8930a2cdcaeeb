#include "app/start_program.h"

int main() {
    return app::start_program();
}
