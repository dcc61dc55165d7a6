// Linked with every object of the script layer and the core and nothing above
// them (CMakeLists.txt): it builds only while those floors define every
// symbol they use. It is never run.
int main() { return 0; }
