// sqlite layer: to come
