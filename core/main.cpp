// The game takes no arguments and its exit status is always -1.
int main() {
    return -1;
}
