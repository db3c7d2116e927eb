// An attribute as written, the way natjoin's report, warnings and SQL script
// write it and the page shows it: its name, a blank and its type, or the
// name alone when it has no type.
export function written(name, type) {
  return type ? name + " " + type : name;
}
