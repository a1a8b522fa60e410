// An empty program that a layer is linked into whole, on its own with the
// layers below it: a call into a higher layer finds nothing to link against.
int main()
{
    return 0;
}
