// Exports for the module tests, with C names as an add-on has them.
extern "C" {
int KernelTestAnswer() { return 42; }
int KernelTestAdd(int a, int b) { return a + b; }
}
